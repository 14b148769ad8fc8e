#pragma once

#include <string>
#include <utility>

// One row of a debug content list: its two texts and the accessibility identifier by which tests and
// automation find it. Set at construction, never changed.
class ZLVContentItem {
public:
    ZLVContentItem(std::string title, std::string subtitle, std::string accessibilityIdentifier)
        : _title(std::move(title)), _subtitle(std::move(subtitle)),
          _accessibilityIdentifier(std::move(accessibilityIdentifier)) {}

    const std::string& title() const { return _title; }
    const std::string& subtitle() const { return _subtitle; }
    const std::string& accessibilityIdentifier() const { return _accessibilityIdentifier; }

private:
    std::string _title;
    std::string _subtitle;
    std::string _accessibilityIdentifier;
};
