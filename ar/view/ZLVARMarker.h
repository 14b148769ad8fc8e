#pragma once

#include <memory>
#include <optional>
#include <string>

#include "ar/view/ZLVARObject.h"

class ZLVSceneNode;

// A sign standing on the AR floor (the destination, or the portal where the route changes level or
// building): a copy of the node "sign-dynamic" of the scene "zelvor-ar-ui" at half size, whose direct
// children are all hidden at first and those of the table below kept by name, so that each kind of sign
// shows its own. Its text goes on both text nodes (the two faces of the sign), each moved so that it
// starts at the sign's middle and runs away from it, and the text box is widened to the text (metres).
//
// A new sign is fully transparent; appear() and disappear() fade it over kFadeSeconds and never take it
// out of the scene. Without the model the sign is an empty, transparent node.
//
// Made only through a kind's make() (the set-up runs the kind's own version, so it needs the object
// complete). Main thread only.
class ZLVARMarker : public ZLVARObject {
public:
    static constexpr const char* kSignNodeName = "sign-dynamic";
    static constexpr float kSignScale = 0.5F;
    static constexpr double kFadeSeconds = 1.0;
    // Added to the text's width for the text box's (metres).
    static constexpr float kTextBoxPadding = 0.5F;

    // Children of the sign model, none when the model lacks them.
    const std::shared_ptr<ZLVSceneNode>& text1Node() const { return _text1Node; }
    const std::shared_ptr<ZLVSceneNode>& text2Node() const { return _text2Node; }
    const std::shared_ptr<ZLVSceneNode>& particlesUpNode() const { return _particlesUpNode; }
    const std::shared_ptr<ZLVSceneNode>& particlesDownNode() const { return _particlesDownNode; }
    const std::shared_ptr<ZLVSceneNode>& particlesDestinationNode() const {
        return _particlesDestinationNode;
    }
    const std::shared_ptr<ZLVSceneNode>& arrowDownNode() const { return _arrowDownNode; }
    const std::shared_ptr<ZLVSceneNode>& arrowUpNode() const { return _arrowUpNode; }
    const std::shared_ptr<ZLVSceneNode>& poleNode() const { return _poleNode; }
    const std::shared_ptr<ZLVSceneNode>& symbolHolderNode() const { return _symbolHolderNode; }
    const std::shared_ptr<ZLVSceneNode>& symbolEscalatorNode() const { return _symbolEscalatorNode; }
    const std::shared_ptr<ZLVSceneNode>& symbolStairsNode() const { return _symbolStairsNode; }
    const std::shared_ptr<ZLVSceneNode>& symbolLiftNode() const { return _symbolLiftNode; }
    const std::shared_ptr<ZLVSceneNode>& symbolRampNode() const { return _symbolRampNode; }
    const std::shared_ptr<ZLVSceneNode>& circleIndicatorNode() const { return _circleIndicatorNode; }
    const std::shared_ptr<ZLVSceneNode>& textBoxNode() const { return _textBoxNode; }

    // What the sign says; none keeps the model's own texts.
    virtual std::optional<std::string> text() const { return std::nullopt; }

    // A fade-in when not fully opaque.
    void appear() override;
    // A fade-out when not fully transparent; the sign stays in the scene.
    void disappear() override;

protected:
    ZLVARMarker();

    // Places the sign, runs the kind's set-up, then puts its text on.
    void prepare(const ZLVSceneVector3& position);
    // Loads the model and keeps its children (see the class comment); a kind runs this first, then shows
    // its own nodes.
    virtual void setUpSign();
    // Shows `node` when the model has it.
    static void show(const std::shared_ptr<ZLVSceneNode>& node);

private:
    void updateText();

    std::shared_ptr<ZLVSceneNode> _text1Node;
    std::shared_ptr<ZLVSceneNode> _text2Node;
    std::shared_ptr<ZLVSceneNode> _particlesUpNode;
    std::shared_ptr<ZLVSceneNode> _particlesDownNode;
    std::shared_ptr<ZLVSceneNode> _particlesDestinationNode;
    std::shared_ptr<ZLVSceneNode> _arrowDownNode;
    std::shared_ptr<ZLVSceneNode> _arrowUpNode;
    std::shared_ptr<ZLVSceneNode> _poleNode;
    std::shared_ptr<ZLVSceneNode> _symbolHolderNode;
    std::shared_ptr<ZLVSceneNode> _symbolEscalatorNode;
    std::shared_ptr<ZLVSceneNode> _symbolStairsNode;
    std::shared_ptr<ZLVSceneNode> _symbolLiftNode;
    std::shared_ptr<ZLVSceneNode> _symbolRampNode;
    std::shared_ptr<ZLVSceneNode> _circleIndicatorNode;
    std::shared_ptr<ZLVSceneNode> _textBoxNode;
};
