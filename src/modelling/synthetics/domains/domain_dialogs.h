#pragma once
// The dialogs of the generators in the time, frequency and F-K domains.
#include "platform/dialog.h"

class CDlgTimeDomain : public platform::CDialog {
 public:
  enum {
    IDD = 164,
    IDC_SAMPLING_TIME = 1160,
    IDC_DATA_LENGTH = 1161,
    IDC_TRACES = 1162,
    IDC_FREQUENCY = 1163,
    IDC_VELOCITY = 1124,
    IDC_INTERVAL = 1125,
    IDC_FIRST_WAVEFORM = 1100,
    IDC_WAVEFORMS_GROUP = 9001,
  };
  // The most traces the dialog takes.
  static constexpr int kMaxTraces = 1000;
  // Waveform choices, in the order of the radio buttons.
  enum Waveform {
    kSinWaves, kRicker, kShowWavelets, kNoise, kNoiseForCorrelation, kGabor, kVelocityFilterTest, kChanTsan,
    kTsangRader, kDelta, kWaveformCount
  };
  // maxSamples: the largest data length accepted (the sample capacity).
  explicit CDlgTimeDomain(int maxSamples);
  float m_fSamplingTime = 0.1f;  // ms
  int m_nSamples = 1024;
  int m_nTraces = 24;
  float m_fFrequency = 20.0f;  // Hz
  float m_fVelocity = 1.0f;    // km/s, negative: dipping the other way
  float m_fInterval = 1.0f;    // m
  int m_iWaveform = kSinWaves;

 private:
  int m_nMaxSamples;
};

class CDlgFreqDomain : public platform::CDialog {
 public:
  enum {
    IDD = 165,
    IDC_SAMPLING_TIME = 1160,
    IDC_DATA_LENGTH = 1161,
    IDC_TRACES = 1162,
    IDC_FREQUENCY = 1163,
    IDC_BAND_LOW = 1164,
    IDC_BAND_HIGH = 1165,
    IDC_VELOCITY = 1124,
    IDC_EVENTS = 1166,
    IDC_FIRST_WAVEFORM = 1100,
    IDC_WAVEFORMS_GROUP = 9001,
  };
  enum Waveform { kSinWaves, kRicker, kNoise, kLinearEvent, kRandomLinearEvents, kWaveformCount };
  // maxTraces: the largest number of traces accepted (the trace capacity).
  explicit CDlgFreqDomain(int maxTraces);
  float m_fSamplingTime = 0.1f;  // ms
  int m_nSamples = 1024;
  int m_nTraces = 24;
  float m_fFrequency = 100.0f;  // Hz
  float m_fBandLow = 1.0f;      // Hz
  float m_fBandHigh = 5000.0f;  // Hz
  float m_fVelocity = 1.0f;     // km/s
  int m_nEvents = 10;
  int m_iWaveform = kSinWaves;

 private:
  int m_nMaxTraces;
};
