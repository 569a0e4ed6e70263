#pragma once
// A toolkit class's message map and its handlers from one list, written in the class's header
// as a macro of four row forms:
//
//   #define FM_FOO_MESSAGES(on, also, range, call)
//     on(SEL_COMMAND, ID_ADD, onCmdAdd)                 the message (type, id) goes to onCmdAdd
//     also(SEL_COMMAND, ID_ADD_MORE, onCmdAdd)          a further message of a handler named
//                                                       in an earlier row or in a base class
//     range(SEL_COMMAND, ID_FIRST, ID_LAST, onCmdSome)  every id from ID_FIRST to ID_LAST
//     call(SEL_COMMAND, ID_DELETE, deleteSelected)      the message calls the member function
//     call(SEL_COMMAND, ID_SEND, send, true)            with these constant arguments; its
//                                                       result is dropped, the message handled
//
// Each handler an `on` or `range` row names is declared, public, by
// FF_DECLARE_MESSAGES(FM_Foo, FM_FOO_MESSAGES); in the class as
//   long handler(FXObject *sender, FXSelector sel, void *ptr);
// and the source defines the map (in the list's order) and the metaclass with
// FF_IMPLEMENT_MESSAGES(FM_Foo, BaseClass, FM_FOO_MESSAGES); in place of FXIMPLEMENT
// (FF_IMPLEMENT_ABSTRACT_MESSAGES in place of FXIMPLEMENT_ABSTRACT). The class still opens with
// FXX_DECLARE.
#include <fx.h>

#define FF_MESSAGE_HANDLER(type, id, handler) long handler(FXObject *, FXSelector, void *);
#define FF_MESSAGE_RANGE_HANDLER(type, first, last, handler) long handler(FXObject *, FXSelector, void *);
#define FF_MESSAGE_NO_HANDLER(...)
#define FF_MESSAGE_ENTRY(type, id, handler) FXMAPFUNC(type, id, MessageClass::handler),
#define FF_MESSAGE_RANGE_ENTRY(type, first, last, handler) FXMAPFUNCS(type, first, last, MessageClass::handler),
#define FF_MESSAGE_CALL_ENTRY(type, id, method, ...) \
  {FXSEL(type, id), FXSEL(type, id), &MessageClass::callMessage<&MessageClass::method __VA_OPT__(, ) __VA_ARGS__>},

#define FF_DECLARE_MESSAGES(cls, list)               \
  using MessageClass = cls;                          \
  static const FXMapEntry messageMap[];              \
  template <auto method, auto... args>               \
  long callMessage(FXObject *, FXSelector, void *) { \
    (this->*method)(args...);                        \
    return 1;                                        \
  }                                                  \
  list(FF_MESSAGE_HANDLER, FF_MESSAGE_NO_HANDLER, FF_MESSAGE_RANGE_HANDLER, FF_MESSAGE_NO_HANDLER) static_assert(true)

#define FF_IMPLEMENT_MESSAGES(cls, base, list)                                                  \
  const cls::FXMapEntry cls::messageMap[] = {                                                   \
      list(FF_MESSAGE_ENTRY, FF_MESSAGE_ENTRY, FF_MESSAGE_RANGE_ENTRY, FF_MESSAGE_CALL_ENTRY)}; \
  FXIMPLEMENT(cls, base, cls::messageMap, ARRAYNUMBER(cls::messageMap))                         \
  static_assert(true)

// The same for an abstract class (FXIMPLEMENT_ABSTRACT).
#define FF_IMPLEMENT_ABSTRACT_MESSAGES(cls, base, list)                                         \
  const cls::FXMapEntry cls::messageMap[] = {                                                   \
      list(FF_MESSAGE_ENTRY, FF_MESSAGE_ENTRY, FF_MESSAGE_RANGE_ENTRY, FF_MESSAGE_CALL_ENTRY)}; \
  FXIMPLEMENT_ABSTRACT(cls, base, cls::messageMap, ARRAYNUMBER(cls::messageMap))                \
  static_assert(true)
