#pragma once
// A list entry that draws its icon centred above its text and carries an object as data.
#include <fx.h>

class FF_ListItem : public FXListItem {
  FXDECLARE(FF_ListItem)
protected:
  FF_ListItem() = default;

public:
  FF_ListItem(const FXString &text, FXIcon *icon = nullptr, void *data = nullptr);

  FXint getWidth(const FXList *list) const override;
  FXint getHeight(const FXList *list) const override;

protected:
  void draw(const FXList *list, FXDC &dc, FXint x, FXint y, FXint w, FXint h) override;
};
