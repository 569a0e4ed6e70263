#pragma once
// An entry of the module list: the icon centred above its label, the module as data. The
// icon stays its owner's.
#include <fx.h>
#include <widgora/foxclass.h>

class FF_ListItem : public FXListItem {
  FXX_DECLARE(FF_ListItem)
public:
  FF_ListItem(const FXString &text, FXIcon *icon = nullptr, void *data = nullptr);
  ~FF_ListItem() override;

  // The larger of the icon's size and the label's width.
  FXint getWidth(const FXList *list) const override;
  // Icon size, 4 pixels and one text line; only the icon or only the line when one is missing.
  FXint getHeight(const FXList *list) const override;

protected:
  // Fills the whole cell (selection background when selected) and draws icon and label
  // centred in it.
  void draw(const FXList *list, FXDC &dc, FXint x, FXint y, FXint w, FXint h) override;

private:
  // The icon measured by its height in both directions; 0 without icon.
  FXint iconSize() const;
};
