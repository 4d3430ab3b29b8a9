#pragma once
// A scrollable-size, many-line editable text: a text field whose return key inserts a line
// break, with its own delegate and change notification.
#include "phone/ui/TextField.h"

namespace phone {

class TextView;

class TextViewDelegate {
public:
    virtual ~TextViewDelegate() = default;
    virtual bool textViewShouldBeginEditing(TextView&) { return true; }
    virtual void textViewDidBeginEditing(TextView&) {}
    virtual bool textViewShouldEndEditing(TextView&) { return true; }
    virtual void textViewDidEndEditing(TextView&) {}
    virtual bool shouldChangeTextInRange(TextView&, TextRange range, const std::string& replacement) {
        (void)range; (void)replacement; return true;
    }
    virtual void textViewDidChange(TextView&) {}
};

class TextView : public TextField {
public:
    static constexpr const char* kTextDidChangeNotification = "TextViewTextDidChangeNotification";

    explicit TextView(const Rect& frame = Rect());
    TextViewDelegate* textViewDelegate() const { return tvDelegate_; }
    void setDelegate(TextViewDelegate* d) { tvDelegate_ = d; }
    bool isEditable() const { return editable_; }
    void setEditable(bool e) { editable_ = e; }
    bool canBecomeFirstResponder() const override { return editable_ && TextField::canBecomeFirstResponder(); }

protected:
    const char* textDidChangeNotificationName() const override { return kTextDidChangeNotification; }
    bool askShouldChange(TextRange range, const std::string& replacement) override;
    bool askShouldBegin() override;
    void tellDidBegin() override;
    bool askShouldEnd() override;
    void tellDidEnd() override;
    bool insertsNewlines() const override { return true; }

private:
    TextViewDelegate* tvDelegate_ = nullptr;
    bool editable_ = true;
};

}  // namespace phone
