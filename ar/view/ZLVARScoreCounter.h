#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/scene/ZLVSceneNode.h"

class ZLVSceneText;

// The coin game's score in front of the camera: a copy of the score table of the AR user-interface
// scene ("helper-score-table-rotated" of "zelvor-ar-ui.scn", through the shared ZLVARSceneManager),
// scaled to 0.06, whose one text child shows the score with at least three digits ("000", "007",
// "042", "1234").
//
// Without the table node the counter stays an empty node and updateScore does nothing; with other
// than exactly one text child among the table's direct children nothing is shown either. The text is
// the counter's own (a copy of the scene's), so two counters never show each other's score. Made only
// through make(), so the node is in a shared pointer before it takes children. Main thread only.
class ZLVARScoreCounter : public ZLVSceneNode {
public:
    static constexpr const char* kTableNodeName = "helper-score-table-rotated";
    static constexpr const char* kSceneName = "zelvor-ar-ui";
    static constexpr float kTableScale = 0.06F;

    static std::shared_ptr<ZLVARScoreCounter> make();

    // The score as it is shown: the decimal digits, left-padded with "0" to three characters.
    static std::string scoreText(int64_t score);

    // Shows `score`; nothing without a text.
    void updateScore(int64_t score);
    // The text that shows the score; none until the table is loaded.
    const std::shared_ptr<ZLVSceneText>& textGeometry() const { return _textGeometry; }

protected:
    ZLVARScoreCounter() = default;

private:
    void loadTable();

    std::shared_ptr<ZLVSceneText> _textGeometry;
};
