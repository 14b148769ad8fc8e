#pragma once

#include "platform/map/ZLVMapPointAnnotation.h"
#include "platform/ui/views/ZLVView.h"

#include <memory>
#include <string>

// The view a map shows for an annotation, centred on its coordinate (the platform's annotation view).
// Views with a reuse identifier go back to the map's queue of that identifier when their annotation is
// removed, and come out of it through ZLVBaseMapView::dequeueReusableAnnotationViewWithIdentifier, after
// prepareForReuse.
class ZLVMapAnnotationView : public ZLVView {
public:
    explicit ZLVMapAnnotationView(std::string reuseIdentifier = "");

    const std::string& reuseIdentifier() const { return _reuseIdentifier; }
    const std::shared_ptr<ZLVMapPointAnnotation>& annotation() const { return _annotation; }
    void setAnnotation(std::shared_ptr<ZLVMapPointAnnotation> annotation) {
        _annotation = std::move(annotation);
    }
    // Called as the view leaves the reuse queue; does nothing by default.
    virtual void prepareForReuse() {}

protected:
    // reuse="..." when the view has a reuse identifier.
    std::string dumpAttributes() const override;

private:
    const std::string _reuseIdentifier;
    std::shared_ptr<ZLVMapPointAnnotation> _annotation;
};
