/*
 * Clones the sign model, picks out its children by name and writes the sign's text on both faces.
 * prepare() keeps a fixed order: the virtual setUpSign() fills the node fields, and updateText()
 * then depends on them. A sign starts at opacity 0, and appear() and disappear() decide by the
 * current opacity whether a fade is still needed.
 */
#include "ar/view/ZLVARMarker.h"

#include <utility>

#include "ar/view/ZLVARSceneManager.h"
#include "platform/ui/scene/ZLVSceneAction.h"
#include "platform/ui/scene/ZLVSceneBox.h"
#include "platform/ui/scene/ZLVSceneNode.h"
#include "platform/ui/scene/ZLVSceneText.h"

namespace {

// The width before the node's own scale; callers multiply by the scale to get it in the parent's
// units.
float arMarkerWidth(const ZLVSceneNode& node) {
    const auto box = node.getBoundingBox();
    return box.max.x - box.min.x;
}

// Sets the text of a text node and moves it along x so that it runs from the sign's middle outwards,
// on the side it stood on. The node gets a text geometry of its own first: a copy of the model shares
// the cached scene's, and every sign (and both faces) would show the text set last.
void arMarkerPutText(ZLVSceneNode& node, const std::string& text) {
    const auto shared = std::dynamic_pointer_cast<ZLVSceneText>(node.getGeometry());
    if (!shared) {
        return;
    }
    auto geometry = std::make_shared<ZLVSceneText>(*shared);
    geometry->string = text;
    node.setGeometry(geometry);
    // Measured after the new geometry is set, so the width is the new text's. A text 4 wide at
    // scale 0.5 gives half = 1: a node that stood at x 0.3 moves to 1, one at -0.3 to -1. An x of
    // exactly 0 goes to the negative side.
    const float half = node.getScale().x * arMarkerWidth(node) / 2.0F;
    auto position = node.getPosition();
    position.x = position.x > 0.0F ? half : -half;
    node.setPosition(position);
}

} // namespace

ZLVARMarker::ZLVARMarker() : ZLVARObject(std::make_shared<const ZLVARObjectConfiguration>(), 0.0, false) {}

void ZLVARMarker::prepare(const ZLVSceneVector3& position) {
    setPosition(position);
    setUpSign();
    updateText();
}

void ZLVARMarker::setUpSign() {
    const auto model =
        ZLVARSceneManager::shared().cloneNode(kSignNodeName, ZLVARSceneManager::kUserInterfaceScene, "scn");
    if (model) {
        model->setScale({kSignScale, kSignScale, kSignScale});
        const std::pair<const char*, std::shared_ptr<ZLVSceneNode>*> fields[] = {
            {"sign-dynamic-notification-text-1", &_text1Node},
            {"sign-dynamic-notification-text-2", &_text2Node},
            {"sign-particles-up", &_particlesUpNode},
            {"sign-particles-down", &_particlesDownNode},
            {"sign-particles-destination", &_particlesDestinationNode},
            {"sign-arrow-down", &_arrowDownNode},
            {"sign-arrow-up", &_arrowUpNode},
            {"sign-pole", &_poleNode},
            {"sign-symbol-holder", &_symbolHolderNode},
            {"sign-symbols-escalator", &_symbolEscalatorNode},
            {"sign-symbols-lift", &_symbolLiftNode},
            {"sign-symbols-stairs", &_symbolStairsNode},
            {"sign-symbol-ramp", &_symbolRampNode},
            {"sign-indicator", &_circleIndicatorNode},
            {"sign-text-box", &_textBoxNode},
        };
        // Only direct children are compared. One whose name is not in the table is hidden too, but
        // no field can show it again; of two with the same name, the later one is kept.
        for (const auto& child : model->getChildNodes()) {
            for (const auto& [name, field] : fields) {
                if (child->getName() == name) {
                    *field = child;
                    break;
                }
            }
            child->setHidden(true);
        }
        addChildNode(model);
    }
    // Set even when the model is missing, so the opacity tests in appear() and disappear() work
    // the same way.
    setOpacity(0.0F);
}

void ZLVARMarker::show(const std::shared_ptr<ZLVSceneNode>& node) {
    if (node) {
        node->setHidden(false);
    }
}

void ZLVARMarker::updateText() {
    const auto shown = text();
    // With either face missing, neither the texts nor the box are changed.
    if (!_text1Node || !_text2Node || !shown) {
        return;
    }
    arMarkerPutText(*_text1Node, *shown);
    arMarkerPutText(*_text2Node, *shown);
    if (_textBoxNode) {
        // A box of its own, as for the texts.
        if (const auto shared = std::dynamic_pointer_cast<ZLVSceneBox>(_textBoxNode->getGeometry())) {
            auto box = std::make_shared<ZLVSceneBox>(*shared);
            // A text 4 wide at scale 0.5 gives a box 2.5 wide: 2 for the text and 0.5 of padding.
            box->width = _text1Node->getScale().x * arMarkerWidth(*_text1Node) + kTextBoxPadding;
            _textBoxNode->setGeometry(box);
        }
    }
}

void ZLVARMarker::appear() {
    // Only a finished fade-in is skipped; a sign partway through a fade gets a new one.
    if (getOpacity() != 1.0F) {
        runAction(ZLVSceneAction::sequence({ZLVSceneAction::fadeIn(kFadeSeconds)}));
    }
}

void ZLVARMarker::disappear() {
    if (getOpacity() != 0.0F) {
        runAction(ZLVSceneAction::sequence({ZLVSceneAction::fadeOut(kFadeSeconds)}));
    }
}
