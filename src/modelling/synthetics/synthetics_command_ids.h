#pragma once
// Command ids of the menu "Genarate waveform data".

inline constexpr int ID_SELECT_WAVELET = 32821;
inline constexpr int ID_RANDOM_SEED = 32793;
// Synthetic shot gathers.
inline constexpr int ID_SYNTHETIC_DIFFRACTION = 32822;
inline constexpr int ID_SYNTHETIC_VSP = 32823;
inline constexpr int ID_SYNTHETIC_REFLECTION = 32824;
inline constexpr int ID_SYNTHETIC_TWO_LAYER = 32825;
// Zero-offset sections and layered models.
inline constexpr int ID_ZERO_OFFSET_DIFFRACTORS = 32826;
inline constexpr int ID_ZERO_OFFSET_DIPPING = 32827;
inline constexpr int ID_ZERO_OFFSET_DESIRED_MIGRATION = 32828;
inline constexpr int ID_ZERO_OFFSET_COMPLEX = 32829;
inline constexpr int ID_ZERO_OFFSET_IMPULSE = 32830;
inline constexpr int ID_NOISE_MODEL_BACKGROUND = 32831;
inline constexpr int ID_THIN_LAYER_MODEL = 32832;
inline constexpr int ID_DEGHOST_MODEL = 32833;
// Generators in the time, frequency and F-K domains.
inline constexpr int ID_GENERATE_TIME_DOMAIN = 32834;
inline constexpr int ID_GENERATE_FREQUENCY_DOMAIN = 32835;
inline constexpr int ID_GENERATE_FK_DOMAIN = 32836;
// Random noise.
inline constexpr int ID_ADD_NOISE_TIME_DOMAIN = 32916;
inline constexpr int ID_ADD_NOISE_FREQUENCY_DOMAIN = 32837;
inline constexpr int ID_CORRELATED_NOISE = 32786;
inline constexpr int ID_CORRELATED_NOISE_OLD = 32787;
// Deconvolution and hum models, surface waves, microtremor arrays, spikes.
inline constexpr int ID_DECONVOLUTION_MODEL = 32788;
inline constexpr int ID_NOISE_MODEL_HUM = 32789;
inline constexpr int ID_DISPERSIVE_SURFACE_WAVE = 32790;
inline constexpr int ID_MICROTREMOR_ARRAY_DATA = 32791;
inline constexpr int ID_DELTA_TRACES_FROM_TRAVELTIMES = 32792;
