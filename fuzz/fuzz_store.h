#pragma once
// The small trace store the readers' fuzz targets read into: rows of
// Samples floats for Traces traces with their headers, the store's
// capacity set to match, and message boxes that answer their default
// button unseen (dialogs are cancelled).
#include <vector>

#include "core/header.h"
#include "core/trace_store.h"
#include "platform/headless_ui.h"
#include "platform/ui.h"

struct SilentUi : platform::HeadlessUi {
  SilentUi() : HeadlessUi(true) {}
};

template <int Traces, int Samples>
struct FuzzStore {
  FuzzStore() : data(Traces, std::vector<float>(Samples)), headers(Traces) {
    for (auto& r : data) rows.push_back(r.data());
    platform::SetUi(&ui);
    g_TraceStore.nMaxTraces = Traces;
    g_TraceStore.nMaxSamples = Samples;
  }
  SilentUi ui;
  std::vector<std::vector<float>> data;
  std::vector<float*> rows;
  std::vector<CHeader> headers;
};
