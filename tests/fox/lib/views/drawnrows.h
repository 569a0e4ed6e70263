#pragma once
// The rows of a check tree as it draws them: each item's row text (getItemText), depth first
// over all items, children indented by two blanks per level.
#include <string>
#include <vector>

#include <widgora/checktree.h>

#include <views/ff_grouptree.h>

namespace foxtest {

inline std::vector<std::string> drawnRows(FXXCheckTree *tree, bool firstCellOnly = false) {
  std::vector<std::string> rows;
  for (FXFoldingItem *i = tree->getFirstItem(); i; i = FF_GroupTree::nextItem(i)) {
    std::string indent;
    for (FXFoldingItem *p = i->getParent(); p; p = p->getParent()) indent += "  ";
    std::string text = static_cast<FXXCheckTreeItem *>(i)->getItemText(tree).text();
    if (firstCellOnly) text = text.substr(0, text.find('\t'));
    rows.push_back(indent + text);
  }
  return rows;
}

// The first cells only.
inline std::vector<std::string> firstCells(FXXCheckTree *tree) { return drawnRows(tree, true); }

}  // namespace foxtest
