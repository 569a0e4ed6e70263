#pragma once
// The widgets a dialog or a composite editor hands out (to tests, pictures and its callers),
// each declared in one line: FF_DIALOG_WIDGET(FXTextField, nameField, getNameField) declares the member
// `FXTextField *nameField` (NULL until the constructor builds the widget, which its toolkit
// parent owns) and the public getter `FXTextField *getNameField() const` that returns it.
// Write them together at the head of the class's private part: what follows them stays
// private.
#define FF_DIALOG_WIDGET(Type, member, getter) \
public:                                        \
  Type *getter() const { return member; }      \
                                               \
private:                                       \
  Type *member = nullptr
