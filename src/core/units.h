#pragma once
// Receiver and source positions, and the spacings between them, are kept in
// the trace headers in centimetres; commands, dialogs and files work in
// metres. The conversions compute in the precision the caller names (float
// unless told otherwise), exactly as the division or multiplication written
// out would: CmToMetres(h.i_receiver) is CmToMetres(h.i_receiver) and
// CmToMetres<double>(h.i_receiver) is CmToMetres<double>(h.i_receiver).
#include <type_traits>

template <class Real = float, class Value>
constexpr Real CmToMetres(Value centimetres) {
  static_assert(std::is_floating_point_v<Real> && std::is_arithmetic_v<Value>);
  static_assert(!std::is_floating_point_v<Value> || sizeof(Value) <= sizeof(Real),
                "the centimetres would be rounded before the division");
  return static_cast<Real>(centimetres) / static_cast<Real>(100);
}

template <class Real = float, class Value>
constexpr Real MetresToCm(Value metres) {
  static_assert(std::is_floating_point_v<Real> && std::is_arithmetic_v<Value>);
  static_assert(!std::is_floating_point_v<Value> || sizeof(Value) <= sizeof(Real),
                "the metres would be rounded before the multiplication");
  return static_cast<Real>(metres) * static_cast<Real>(100);
}
