#pragma once
// The extent of the receiver positions of a set of traces: its first and
// last receiver in metres, as the display's distance axis takes them.
class CHeader;

// What an empty set gives: first above last, so that any position widens it.
inline constexpr float kEmptyReceiverExtent = 100000000.0f;

struct CReceiverExtent {
  float first = kEmptyReceiverExtent;   // smallest i_receiver / 100
  float last = -kEmptyReceiverExtent;   // largest i_receiver / 100
};

// The smallest and the largest receiver position (i_receiver / 100, metres)
// of headers[0 .. count - 1]; the empty extent when there is none.
CReceiverExtent ReceiverExtent(int count, const CHeader* headers);
// Sets parameter.f_first_receiver and parameter.f_last_receiver to the
// extent of headers[0 .. count - 1].
void SetReceiverExtent(int count, const CHeader* headers);
