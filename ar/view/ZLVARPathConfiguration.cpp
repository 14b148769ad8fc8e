/*
 * Builds one configuration from a property list dictionary and works out the interval for the
 * redraw timer. The new object starts with the defaults of its member initialisers, then each key
 * is looked up on its own and converted by the field helpers, so one bad entry does not disturb
 * the others. Values are stored as read, without range checks; the one lower limit is applied
 * later, when the timer interval is asked for.
 */
#include "ar/view/ZLVARPathConfiguration.h"

#include "ar/view/ZLVARPropertyListFields.h"
#include "engine/core/__ZLVLogger.h"

std::shared_ptr<ZLVARPathConfiguration>
ZLVARPathConfiguration::fromDictionary(const ZLVPropertyListValue::Dictionary& dictionary) {
    using Fields = ZLVARPropertyListFields;
    // The constructor is private, which std::make_shared could not reach, hence the plain new
    // inside this member function.
    std::shared_ptr<ZLVARPathConfiguration> configuration(new ZLVARPathConfiguration());
    auto& c = *configuration;
    if (const std::string* name = Fields::word(dictionary, "name")) {
        c._name = *name;
    }
    if (const auto* layers = Fields::array(dictionary, "layers")) {
        // File order is kept. An entry that is not a dictionary gives a null pointer here and is
        // skipped just like a layer that fails to build, so the list can be shorter than the
        // file's.
        for (const auto& entry : *layers) {
            const auto* each = entry.asDictionary();
            if (auto layer = each ? ZLVARPathLayerConfiguration::fromDictionary(*each) : nullptr) {
                c._layers.push_back(std::move(layer));
            }
        }
    }
    // Zero or a negative number is kept as it stands; redrawTimerInterval() is what raises it.
    c._redrawTimeInterval = Fields::integer(dictionary, "redrawTimeInterval").value_or(1);
    c._destinationDrawDistance = Fields::singleFloat(dictionary, "destinationDrawDistance").value_or(10.0);
    c._colorScheme = Fields::enumeration<ARColorScheme>(dictionary, "color").value_or(ARColorScheme::white);
    c._pathMode = Fields::enumeration<ZLVARPathStructureType>(dictionary, "path mode")
                      .value_or(ZLVARPathStructureType::grid);
    c._objectAnimation = Fields::enumeration<ZLVARPathObjectAnimationType>(dictionary, "animation")
                             .value_or(ZLVARPathObjectAnimationType::fade);
    c._shouldCollect = Fields::boolean(dictionary, "should collect").value_or(false);

    Settings& s = c._settings;
    // Both helpers fall back to the field's present value, so the defaults of the settings live
    // only in the Settings struct, whereas the fallbacks above are written out here and have to
    // match the member initialisers by hand.
    const auto integer = [&](const char* key, int32_t& field) {
        field = Fields::integer(dictionary, key).value_or(field);
    };
    const auto real = [&](const char* key, double& field) {
        field = Fields::singleFloat(dictionary, key).value_or(field);
    };
    integer("grid count", s.gridCount);
    integer("grid size", s.gridSize);
    real("path height", s.standardHeight);
    real("draw distance", s.drawDistance);
    real("sub sections spacing", s.subSectionsSpacing);
    real("objects horizontal delta", s.sectionItemObjectsHorizontalDelta);
    real("objects vertical delta", s.sectionItemObjectsVerticalDelta);
    real("objects rotation delta", s.sectionItemObjectsRotationDelta);
    integer("objects min distance", s.sectionItemObjectsMinDistance);
    // Separate from the redrawTimeInterval key: this value has no effect on redrawTimerInterval().
    real("redraw path interval", s.drawPathTimeInterval);
    real("draw subsection interval", s.drawObjectTimeInterval);
    real("objects fade interval", s.objectFadeTimeInterval);
    real("objects visible interval", s.objectVisibleTimeInterval);
    integer("color change count", s.numberOfObjectsWithSameColor);
    integer("max objects count", s.maxNumberOfObjectsPerSubSection);
    integer("min objects count", s.minNumberOfObjectsPerSubSection);
    integer("sub section width", s.subSectionWidth);
    integer("sub section width increment", s.subSectionWidthIncrement);
    integer("max object width", s.maxObjectWidth);
    integer("min object width", s.minObjectWidth);
    integer("collect extend reach", s.collectExtendReach);
    return configuration;
}

double ZLVARPathConfiguration::redrawTimerInterval() const {
    // The stored interval is whole seconds, so 1 passes unchanged while 0 gives 0.1. The field
    // itself is not corrected, so the warning is logged again on each call with a low value.
    if (_redrawTimeInterval >= kMinimumRedrawTimeInterval) {
        return _redrawTimeInterval;
    }
    ZLV_LOG_WARNING("AR path redraw interval %f s is below %f s, using %f s", _redrawTimeInterval,
                    kMinimumRedrawTimeInterval, kMinimumRedrawTimeInterval);
    return kMinimumRedrawTimeInterval;
}
