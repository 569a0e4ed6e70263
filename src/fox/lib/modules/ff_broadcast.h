#pragma once
// Passes one application event to every receiver of a list in list order: the module manager
// to its modules, a tab book to its pages. The event's arguments (pointers and numbers) are
// handed to each receiver alike.

template <class List, class Receiver, class... Params, class... Args>
void ffBroadcast(const List &receivers, void (Receiver::*event)(Params...), Args... args) {
  for (const auto &r : receivers) ((*r).*event)(args...);
}
