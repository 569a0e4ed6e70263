#pragma once
// Heights of many rows with fast prefix sums (a Fenwick tree): the top of a row, the row
// at a position and a change of one row's height all cost O(log n).
#include <vector>

#include <fx.h>

namespace widgora {

class RowHeights {
public:
  void reset(int rows, FXint height);
  // Keeps the heights of the first rows; rows added get height. Growing by k rows costs
  // O(k log n), so a table filled row by row stays linear.
  void resize(int rows, FXint height);
  void set(int row, FXint height);
  FXint get(int row) const { return heights_[row]; }
  int size() const { return static_cast<int>(heights_.size()); }
  // Sum of the heights of the rows before row.
  FXint top(int row) const;
  FXint total() const { return total_; }
  // The row that covers position y (0 <= y < total), else -1.
  int rowAt(FXint y) const;

private:
  std::vector<FXint> tree_;
  std::vector<FXint> heights_;
  FXint total_ = 0;
  int topBit_ = 1;
};

}  // namespace widgora
