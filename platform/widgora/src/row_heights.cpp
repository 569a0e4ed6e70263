#include "row_heights.h"

namespace widgora {

void RowHeights::reset(int rows, FXint height) {
  heights_.assign(rows, height);
  tree_.assign(rows, 0);
  for (int i = 0; i < rows; i++) {
    tree_[i] += height;
    int j = i | (i + 1);
    if (j < rows) tree_[j] += tree_[i];
  }
  total_ = static_cast<FXint>(rows) * height;
  topBit_ = 1;
  while (topBit_ * 2 <= rows) topBit_ *= 2;
}

void RowHeights::resize(int rows, FXint height) {
  rows = rows < 0 ? 0 : rows;
  const int old = size();
  if (rows < old) {
    total_ = top(rows);
    heights_.resize(rows);
    tree_.resize(rows);  // a node covers rows up to its own index only
  }
  for (int i = old; i < rows; i++) {
    heights_.push_back(height);
    // Node i covers the rows from i & (i + 1) to i: its own height and the nodes that cover
    // the rows before it down to there (as many as i has trailing one bits, one on average).
    FXint sum = height;
    for (int j = i - 1, low = i & (i + 1); j >= low; j = (j & (j + 1)) - 1) sum += tree_[j];
    tree_.push_back(sum);
    total_ += height;
  }
  while (topBit_ * 2 <= rows) topBit_ *= 2;
  while (topBit_ > 1 && topBit_ > rows) topBit_ /= 2;
}

void RowHeights::set(int row, FXint height) {
  FXint delta = height - heights_[row];
  if (!delta) return;
  heights_[row] = height;
  total_ += delta;
  for (int i = row; i < size(); i |= i + 1) tree_[i] += delta;
}

FXint RowHeights::top(int row) const {
  FXint sum = 0;
  for (int i = row - 1; i >= 0; i = (i & (i + 1)) - 1) sum += tree_[i];
  return sum;
}

int RowHeights::rowAt(FXint y) const {
  if (y < 0 || y >= total_) return -1;
  // Descend the tree: find the largest prefix whose sum stays <= y.
  int pos = 0;
  FXint rest = y;
  for (int step = topBit_; step > 0; step /= 2) {
    int next = pos + step;
    if (next <= size() && tree_[next - 1] <= rest) {
      pos = next;
      rest -= tree_[next - 1];
    }
  }
  return pos < size() ? pos : size() - 1;
}

}  // namespace widgora
