#pragma once
// Sorting a generated record list by one key with a temporary comparator, and the comparison
// of optional keys that such comparators share; not part of the engine's interface.

namespace be_sort {

// Sorts with cmp through the list family's sort and restores the previous comparator.
template <typename List, typename Fn, typename SetFn, typename SortFn>
void sortWith(List *list, Fn cmp, int ascending, SetFn setSortFn, SortFn sort) {
  Fn previous = setSortFn(list, cmp);
  sort(list, ascending);
  setSortFn(list, previous);
}

// Compares two optional keys: a missing key before a present one, two present ones by
// compare (negative, 0 or positive); the sign inverted when ascending is 0.
template <typename Key, typename Compare>
int compareOptional(const Key *a, const Key *b, int ascending, Compare compare) {
  int c;
  if (a && b)
    c = compare(a, b);
  else if (a)
    c = 1;
  else if (b)
    c = -1;
  else
    c = 0;
  return ascending ? c : -c;
}

}  // namespace be_sort
