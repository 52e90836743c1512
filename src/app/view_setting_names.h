#pragma once
// The names of the view's settings (section "General") that the view reads
// as it starts (assembly/view_settings.cpp) and that the commands changing
// them write at once, each spelled here only.
inline constexpr const char* kCoordinateSetting = "iCoordinate";
inline constexpr const char* kNeglectReceiverLocationSetting = "bNeglectReceiverLocationInTraceHeader";
// Whether a maximum data length is applied, and the length.
inline constexpr const char* kMaximumDataLengthOnSetting = "bMaximumDataLength";
inline constexpr const char* kMaximumDataLengthSetting = "nMaximumDataLength";
inline constexpr const char* kSqrtInAutoCorrelationSetting = "bSQRT_in_AutoCorrelation";
inline constexpr const char* kDynamicFunctionsSetting = "bDynamicFunctions";
// The symbols of the picks and of the theoretical traveltimes.
inline constexpr const char* kManualSymbolSetting = "bManualSymbol";
inline constexpr const char* kTraveltimeSymbolSetting = "iTraveltimeSymbol";
inline constexpr const char* kShowPellowControllerSetting = "bShowPellowController";
inline constexpr const char* kTouchPanelSetting = "bTouchPanel";
inline constexpr const char* kCoherenceInSulvatSetting = "bUseCoherenceInSulvat";
