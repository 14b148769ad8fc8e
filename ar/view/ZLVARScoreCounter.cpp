/*
 * Builds a scene node around a cloned score table, finds the one text in it and from then on
 * changes only that text's string.
 */
#include "ar/view/ZLVARScoreCounter.h"

#include <vector>

#include "ar/view/ZLVARSceneManager.h"
#include "platform/ui/scene/ZLVSceneText.h"

std::shared_ptr<ZLVARScoreCounter> ZLVARScoreCounter::make() {
    // The constructor is protected, so make_shared cannot reach it; loadTable follows once a
    // shared pointer owns the node.
    auto counter = std::shared_ptr<ZLVARScoreCounter>(new ZLVARScoreCounter());
    counter->loadTable();
    return counter;
}

void ZLVARScoreCounter::loadTable() {
    const auto table = ZLVARSceneManager::shared().cloneNode(kTableNodeName, kSceneName, "scn");
    if (!table) {
        return;
    }
    table->setScale({kTableScale, kTableScale, kTableScale});
    addChildNode(table);
    std::vector<std::shared_ptr<ZLVSceneNode>> texts;
    for (const auto& child : table->getChildNodes()) {
        if (std::dynamic_pointer_cast<ZLVSceneText>(child->getGeometry())) {
            texts.push_back(child);
        }
    }
    if (texts.size() != 1) {
        return;
    }
    // A clone shares its geometry with the cached scene: the counter writes into a copy of its own.
    const auto& node = texts.front();
    _textGeometry =
        std::make_shared<ZLVSceneText>(*std::static_pointer_cast<ZLVSceneText>(node->getGeometry()));
    node->setGeometry(_textGeometry);
}

std::string ZLVARScoreCounter::scoreText(int64_t score) {
    std::string text = std::to_string(score);
    // For 7 the text "7" gets 3 - 1 = 2 zeros, giving "007". The test also protects the unsigned
    // subtraction: for "1234", 3 - 4 would wrap to a huge count.
    if (text.size() < 3) {
        text.insert(0, 3 - text.size(), '0');
    }
    return text;
}

void ZLVARScoreCounter::updateScore(int64_t score) {
    if (_textGeometry) {
        _textGeometry->string = scoreText(score);
    }
}
