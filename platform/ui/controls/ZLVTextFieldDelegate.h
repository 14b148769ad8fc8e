#pragma once

#include "platform/ui/graphics/ZLVRange.h"

#include <string>

class ZLVTextField;

// What a text field asks and tells its delegate (the platform's text-field delegate). Every call is
// optional; the questions answer yes by default.
class ZLVTextFieldDelegate {
public:
    virtual ~ZLVTextFieldDelegate() = default;

    virtual bool textFieldShouldBeginEditing(ZLVTextField& textField) {
        (void)textField;
        return true;
    }
    virtual void textFieldDidBeginEditing(ZLVTextField& textField) { (void)textField; }
    virtual bool textFieldShouldEndEditing(ZLVTextField& textField) {
        (void)textField;
        return true;
    }
    virtual void textFieldDidEndEditing(ZLVTextField& textField) { (void)textField; }
    // Whether typing may replace the range (bytes of the present text) with the string.
    virtual bool textFieldShouldChangeCharactersInRangeReplacementString(ZLVTextField& textField,
                                                                         ZLVRange range,
                                                                         const std::string& replacement) {
        (void)textField;
        (void)range;
        (void)replacement;
        return true;
    }
    virtual bool textFieldShouldClear(ZLVTextField& textField) {
        (void)textField;
        return true;
    }
    virtual bool textFieldShouldReturn(ZLVTextField& textField) {
        (void)textField;
        return true;
    }
};
