/*
 * Makes layout constraints, one at a time or by parsing a visual-format string, and moves them
 * between inactive and active. For a format, a reader walks the text without whitespace while the
 * parsing method ties each view to the one before it, and the constraints go through the same
 * factory that also records them with the items they name. Activation looks for a common ancestor
 * to hold the constraint, and that holder pointer is itself the active flag. A counter shared by
 * all constraints goes up on activation and down when the holder is dropped.
 */
#include "platform/ui/views/ZLVLayoutConstraint.h"

#include "engine/core/__ZLVLogger.h"
#include "platform/ui/views/ZLVLayoutItem.h"
#include "platform/ui/views/ZLVView.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

// The active constraints whose value changes when their items move together (main thread only).
uint64_t constraintTranslationVariantActive = 0;

const char* constraintAttributeName(ZLVLayoutAttribute attribute) {
    switch (attribute) {
    case ZLVLayoutAttribute::left:
        return "left";
    case ZLVLayoutAttribute::right:
        return "right";
    case ZLVLayoutAttribute::top:
        return "top";
    case ZLVLayoutAttribute::bottom:
        return "bottom";
    case ZLVLayoutAttribute::leading:
        return "leading";
    case ZLVLayoutAttribute::trailing:
        return "trailing";
    case ZLVLayoutAttribute::width:
        return "width";
    case ZLVLayoutAttribute::height:
        return "height";
    case ZLVLayoutAttribute::centerX:
        return "centerX";
    case ZLVLayoutAttribute::centerY:
        return "centerY";
    case ZLVLayoutAttribute::lastBaseline:
        return "lastBaseline";
    case ZLVLayoutAttribute::firstBaseline:
        return "firstBaseline";
    case ZLVLayoutAttribute::notAnAttribute:
        return "none";
    }
    return "none";
}

// The platform's standard spacing between a view and its neighbour or its superview's edge.
constexpr double kVisualFormatStandardSpacing = 8.0;

// The defaults carry meaning: an untouched predicate reads as equal to 0 and required, which is
// what connection() hands back for adjacent views. A predicate written without a relation or a
// priority keeps the default for that part.
struct VisualFormatPredicate {
    ZLVLayoutRelation relation = ZLVLayoutRelation::equal;
    double constant = 0.0;
    float priority = ZLVLayoutPriority::required;
};

// Reads a visual-format string; `failed` holds why it could not.
class VisualFormatReader {
public:
    VisualFormatReader(const std::string& text, const std::map<std::string, double>& metrics)
        : _text(text), _metrics(metrics) {}

    bool atEnd() const { return _at >= _text.size(); }
    bool take(char c) {
        if (!atEnd() && _text[_at] == c) {
            ++_at;
            return true;
        }
        return false;
    }
    bool take(const std::string& word) {
        if (_text.compare(_at, word.size(), word) == 0) {
            _at += word.size();
            return true;
        }
        return false;
    }
    char peek() const { return atEnd() ? '\0' : _text[_at]; }

    std::string name() {
        const size_t start = _at;
        // The cast keeps negative char values away from isalnum, whose behaviour is undefined for
        // them. An empty result means that no name starts here, and callers test for it.
        while (!atEnd() && (std::isalnum(static_cast<unsigned char>(_text[_at])) != 0 || _text[_at] == '_')) {
            ++_at;
        }
        return _text.substr(start, _at - start);
    }

    // A number or a metric's name.
    std::optional<double> value() {
        const size_t start = _at;
        // A digit or dot decides that this is a number, so no sign is read: a constant written as
        // "-8" fails, while a metric may hold a negative value.
        while (!atEnd() && (std::isdigit(static_cast<unsigned char>(_text[_at])) != 0 || _text[_at] == '.')) {
            ++_at;
        }
        if (_at > start) {
            return std::strtod(_text.substr(start, _at - start).c_str(), nullptr);
        }
        const std::string metric = name();
        const auto found = _metrics.find(metric);
        if (metric.empty() || found == _metrics.end()) {
            return std::nullopt;
        }
        return found->second;
    }

    // Predicates separated by commas, up to (not taking) the closing parenthesis.
    std::optional<std::vector<VisualFormatPredicate>> predicates() {
        std::vector<VisualFormatPredicate> list;
        do {
            VisualFormatPredicate predicate;
            // With no relation taken, the predicate stays at equal. For ">=20@750,<=80" the loop
            // gives two predicates: at least 20 with priority 750, and at most 80 with the
            // required priority.
            if (take("==")) {
                predicate.relation = ZLVLayoutRelation::equal;
            } else if (take(">=")) {
                predicate.relation = ZLVLayoutRelation::greaterThanOrEqual;
            } else if (take("<=")) {
                predicate.relation = ZLVLayoutRelation::lessThanOrEqual;
            }
            const auto constant = value();
            if (!constant) {
                return std::nullopt;
            }
            predicate.constant = *constant;
            if (take('@')) {
                const auto priority = value();
                if (!priority) {
                    return std::nullopt;
                }
                predicate.priority = static_cast<float>(*priority);
            }
            list.push_back(predicate);
        } while (take(','));
        return list;
    }

    // A connection after a view or edge: none when there is none, else its predicates.
    std::optional<std::vector<VisualFormatPredicate>> connection(bool& ok) {
        // Failure is reported apart from the list, because a list can be read and the connection
        // still be malformed: "-8[b]" yields a list but lacks the closing hyphen. Callers
        // therefore test both.
        ok = true;
        if (!take('-')) {
            return std::vector<VisualFormatPredicate>{VisualFormatPredicate{}};
        }
        if (peek() == '[' || peek() == '|') {
            return std::vector<VisualFormatPredicate>{
                VisualFormatPredicate{ZLVLayoutRelation::equal, kVisualFormatStandardSpacing}};
        }
        std::optional<std::vector<VisualFormatPredicate>> list;
        if (take('(')) {
            list = predicates();
            ok = list && take(')');
        } else {
            list = predicates();
            ok = list.has_value();
        }
        ok = ok && take('-');
        return list;
    }

private:
    const std::string& _text;
    const std::map<std::string, double>& _metrics;
    size_t _at = 0;
};

} // namespace

std::vector<std::shared_ptr<ZLVLayoutConstraint>>
ZLVLayoutConstraint::constraintsWithVisualFormat(const std::string& format, uint64_t options,
                                                 const std::map<std::string, double>& metrics,
                                                 const std::map<std::string, ZLVView*>& views) {
    (void)options;
    std::string text;
    // Whitespace goes first, so the reader never has to skip it. Names in brackets lose theirs
    // too, and the error message quotes the original format instead of this text.
    for (const char c : format) {
        if (std::isspace(static_cast<unsigned char>(c)) == 0) {
            text += c;
        }
    }
    VisualFormatReader reader(text, metrics);
    bool vertical = false;
    if (reader.take("V:")) {
        vertical = true;
    } else {
        reader.take("H:");
    }
    const ZLVLayoutAttribute leading = vertical ? ZLVLayoutAttribute::top : ZLVLayoutAttribute::leading;
    const ZLVLayoutAttribute trailing = vertical ? ZLVLayoutAttribute::bottom : ZLVLayoutAttribute::trailing;
    const ZLVLayoutAttribute size = vertical ? ZLVLayoutAttribute::height : ZLVLayoutAttribute::width;

    std::vector<std::shared_ptr<ZLVLayoutConstraint>> made;
    // Returning through this gives up what `made` has collected, so the caller gets the complete
    // set or nothing. Those constraints were not activated yet, so no holder has to be told.
    const auto fail = [&](const char* why) {
        ZLV_LOG_ERROR("Cannot read the visual format \"%s\": %s", format.c_str(), why);
        return std::vector<std::shared_ptr<ZLVLayoutConstraint>>{};
    };
    // later.attribute (relation) earlier.attribute + constant, for each predicate.
    const auto relate = [&](ZLVLayoutItem& later, ZLVLayoutAttribute laterAttribute, ZLVLayoutItem& earlier,
                            ZLVLayoutAttribute earlierAttribute,
                            const std::vector<VisualFormatPredicate>& predicates) {
        // The items are ordered so that a positive constant is a gap: "[a]-8-[b]" gives b.leading
        // == a.trailing + 8.
        for (const auto& predicate : predicates) {
            auto constraint = constraintWithItem(later, laterAttribute, predicate.relation, &earlier,
                                                 earlierAttribute, 1.0, predicate.constant);
            constraint->setPriority(predicate.priority);
            made.push_back(std::move(constraint));
        }
    };

    const bool fromEdge = reader.take('|');
    // The connection read last, kept until the view or edge on its far side is known.
    std::vector<VisualFormatPredicate> pending;
    bool ok = true;
    if (fromEdge) {
        auto first = reader.connection(ok);
        if (!ok || !first) {
            return fail("a connection cannot be read");
        }
        pending = *first;
    }
    ZLVView* previous = nullptr;
    while (reader.take('[')) {
        const std::string name = reader.name();
        const auto found = views.find(name);
        if (name.empty() || found == views.end() || found->second == nullptr) {
            return fail("a view is not in the views given");
        }
        ZLVView* view = found->second;
        if (reader.take('(')) {
            const auto sizes = reader.predicates();
            if (!sizes || !reader.take(')')) {
                return fail("a view's size cannot be read");
            }
            // A size has no second item: "[a(>=44)]" gives a.width >= 44, or a.height after "V:".
            for (const auto& predicate : *sizes) {
                auto constraint =
                    constraintWithItem(*view, size, predicate.relation, nullptr,
                                       ZLVLayoutAttribute::notAnAttribute, 0.0, predicate.constant);
                constraint->setPriority(predicate.priority);
                made.push_back(std::move(constraint));
            }
        }
        if (!reader.take(']')) {
            return fail("a view's bracket is not closed");
        }
        if (previous != nullptr) {
            relate(*view, leading, *previous, trailing, pending);
        } else if (fromEdge) {
            if (view->superview() == nullptr) {
                return fail("a view at the superview's edge has no superview");
            }
            relate(*view, leading, *view->superview(), leading, pending);
        }
        previous = view;
        // Read after the last view as well. Without a hyphen it gives one predicate of 0, which
        // either serves a closing edge, as in "[a]|", or goes unused when the format ends.
        auto next = reader.connection(ok);
        if (!ok || !next) {
            return fail("a connection cannot be read");
        }
        pending = *next;
    }
    if (previous == nullptr) {
        return fail("it names no view");
    }
    if (reader.take('|')) {
        if (previous->superview() == nullptr) {
            return fail("a view at the superview's edge has no superview");
        }
        // The superview is the later item here, so the constant remains a positive gap: "[a]-16-|"
        // gives superview.trailing == a.trailing + 16.
        relate(*previous->superview(), trailing, *previous, trailing, pending);
    }
    if (!reader.atEnd()) {
        return fail("characters are left over");
    }
    return made;
}

// The constraint receives the items' shared references, not their addresses, which is how it can
// tell later that an item is gone. Without `toItem` the second attribute becomes notAnAttribute
// whatever was passed.
std::shared_ptr<ZLVLayoutConstraint>
ZLVLayoutConstraint::constraintWithItem(ZLVLayoutItem& item, ZLVLayoutAttribute attribute,
                                        ZLVLayoutRelation relation, ZLVLayoutItem* toItem,
                                        ZLVLayoutAttribute toAttribute, double multiplier, double constant) {
    auto constraint = std::make_shared<ZLVLayoutConstraint>(
        item.layoutReference(), attribute, relation, toItem != nullptr ? toItem->layoutReference() : nullptr,
        toItem != nullptr ? toAttribute : ZLVLayoutAttribute::notAnAttribute, multiplier, constant);
    // The item's list is weak, so it can deactivate the constraint later without keeping it alive.
    // Expired entries are pruned on each addition, or the list would grow with every constraint
    // ever made. An item constrained to itself is listed twice; its second deactivation returns
    // early in setActive.
    for (ZLVLayoutItem* named : {&item, toItem}) {
        if (named == nullptr) {
            continue;
        }
        auto& naming = named->_namingConstraints;
        naming.erase(
            std::remove_if(naming.begin(), naming.end(), [](const auto& weak) { return weak.expired(); }),
            naming.end());
        naming.push_back(constraint);
    }
    return constraint;
}

void ZLVLayoutConstraint::activateConstraints(
    const std::vector<std::shared_ptr<ZLVLayoutConstraint>>& constraints) {
    for (const auto& constraint : constraints) {
        if (constraint) {
            constraint->setActive(true);
        }
    }
}

void ZLVLayoutConstraint::deactivateConstraints(
    const std::vector<std::shared_ptr<ZLVLayoutConstraint>>& constraints) {
    for (const auto& constraint : constraints) {
        if (constraint) {
            constraint->setActive(false);
        }
    }
}

ZLVLayoutConstraint::ZLVLayoutConstraint(std::shared_ptr<ZLVLayoutItem*> first,
                                         ZLVLayoutAttribute firstAttribute, ZLVLayoutRelation relation,
                                         std::shared_ptr<ZLVLayoutItem*> second,
                                         ZLVLayoutAttribute secondAttribute, double multiplier,
                                         double constant)
    : _first(std::move(first)), _firstAttribute(firstAttribute), _relation(relation),
      _second(std::move(second)), _secondAttribute(secondAttribute), _multiplier(multiplier),
      _constant(constant) {}

ZLVLayoutConstraint::~ZLVLayoutConstraint() = default;

ZLVLayoutItem* ZLVLayoutConstraint::firstItem() const {
    return _first ? *_first : nullptr;
}

// Null has two causes: the constraint was made without a second item, or that item is gone. Code
// that must tell them apart tests _second itself.
ZLVLayoutItem* ZLVLayoutConstraint::secondItem() const {
    return _second ? *_second : nullptr;
}

void ZLVLayoutConstraint::setConstant(double constant) {
    _constant = constant;
    if (_holder != nullptr) {
        _holder->constraintChanged(*this);
    }
}

void ZLVLayoutConstraint::setPriority(float priority) {
    _priority = std::clamp(priority, 1.0f, ZLVLayoutPriority::required);
    if (_holder != nullptr) {
        _holder->constraintChanged(*this);
    }
}

void ZLVLayoutConstraint::setActive(bool active) {
    if (active == isActive()) {
        return;
    }
    if (!active) {
        ZLVView* holder = _holder;
        auto self = shared_from_this(); // the holder's list may hold the last reference
        holder->releaseConstraint(*this);
        return;
    }
    ZLVLayoutItem* first = firstItem();
    ZLVLayoutItem* second = secondItem();
    // A constant size has no second item by design, so a null second item is a reason to refuse
    // only when there is a cell for it that has been emptied.
    if (first == nullptr || (_second && second == nullptr)) {
        ZLV_LOG_ERROR("Cannot activate a constraint whose item is gone: %s", description().c_str());
        return;
    }
    ZLVView* firstView = first->owningLayoutView();
    // Without a second item the first view stands in for both. A guide that no view owns yet gives
    // null here, which leaves the holder null and refuses the activation below.
    ZLVView* secondView = second != nullptr ? second->owningLayoutView() : firstView;
    ZLVView* holder = firstView != nullptr && secondView != nullptr
                          ? ZLVView::nearestCommonAncestor(*firstView, *secondView)
                          : nullptr;
    if (holder == nullptr) {
        ZLV_LOG_ERROR("Cannot activate a constraint whose items have no common ancestor: %s",
                      description().c_str());
        return;
    }
    // Set before holdConstraint(), so isActive() is already true while the holder takes the
    // constraint in. The early return above keeps a repeated call from counting it twice.
    _holder = holder;
    if (isTranslationVariant()) {
        ++constraintTranslationVariantActive;
    }
    holder->holdConstraint(shared_from_this());
}

// The count balances because isTranslationVariant() reads only const members and never the items,
// so it answers as it did on activation even when an item is already gone. Without a holder there
// is nothing to count down.
void ZLVLayoutConstraint::dropHolder() {
    if (_holder != nullptr && isTranslationVariant()) {
        --constraintTranslationVariantActive;
    }
    _holder = nullptr;
}

bool ZLVLayoutConstraint::isOwnSize() const {
    ZLVLayoutItem* first = firstItem();
    // False while inactive, since a null holder cannot equal an existing first item. Also false
    // for a guide's constant size, because the holder is a view and never the guide itself.
    return !_second && first != nullptr && static_cast<ZLVLayoutItem*>(_holder) == first;
}

bool ZLVLayoutConstraint::isTranslationVariant() const {
    const auto isPosition = [](ZLVLayoutAttribute attribute) {
        return attribute != ZLVLayoutAttribute::width && attribute != ZLVLayoutAttribute::height &&
               attribute != ZLVLayoutAttribute::notAnAttribute;
    };
    // Moving both items by d changes the left side by first × d and the right side by second × d,
    // so equal factors mean no change. left == right + 8 gives 1 and 1, width == height × 2 gives
    // 0 and 0: neither varies. centerX == right × 0.5 gives 1 and 0.5, top == 20 gives 1 and 0:
    // both vary.
    const double first = isPosition(_firstAttribute) ? 1.0 : 0.0;
    const double second = _second && isPosition(_secondAttribute) ? _multiplier : 0.0;
    return first != second;
}

uint64_t ZLVLayoutConstraint::activeTranslationVariantConstraints() {
    return constraintTranslationVariantActive;
}

std::string ZLVLayoutConstraint::description() const {
    const auto itemText = [](ZLVLayoutItem* item) {
        return item != nullptr ? item->layoutDescription() : "(gone)";
    };
    std::string text = itemText(firstItem()) + "." + constraintAttributeName(_firstAttribute);
    text += _relation == ZLVLayoutRelation::equal             ? " == "
            : _relation == ZLVLayoutRelation::lessThanOrEqual ? " <= "
                                                              : " >= ";
    char number[64];
    // Tests the cell and not secondItem(), so a lost item prints as "(gone)" and is not mistaken
    // for a constant size.
    if (_second) {
        text += itemText(secondItem()) + "." + constraintAttributeName(_secondAttribute);
        if (_multiplier != 1.0) {
            std::snprintf(number, sizeof number, " * %g", _multiplier);
            text += number;
        }
        // The sign is printed apart from the magnitude, so -8 reads " - 8" and not " + -8". A
        // constant of zero is left out.
        if (_constant != 0.0) {
            std::snprintf(number, sizeof number, " %c %g", _constant < 0 ? '-' : '+',
                          _constant < 0 ? -_constant : _constant);
            text += number;
        }
    } else {
        std::snprintf(number, sizeof number, "%g", _constant);
        text += number;
    }
    std::snprintf(number, sizeof number, " @%g", static_cast<double>(_priority));
    return text + number;
}
