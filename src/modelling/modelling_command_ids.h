#pragma once
// Command ids of the velocity-model, contour and migration menus.

// Option > etc. > Velocity model
inline constexpr int ID_NEW_MODEL_HOMOGENEOUS = 33058;
inline constexpr int ID_NEW_MODEL_TWO_LAYERS = 33059;
inline constexpr int ID_OPEN_VELOCITY_MODEL = 33061;
inline constexpr int ID_RAYTRACING = 33060;
inline constexpr int ID_VELOCITY_MODEL_SMOOTHING = 33062;
inline constexpr int ID_ACOUSTIC_FINITE_DIFFERENCE = 33069;
inline constexpr int ID_FINITE_DIFFERENCE_CONTINUE = 33070;
inline constexpr int ID_FINITE_DIFFERENCE_FINISH = 33071;
// Option > etc. > Contour
inline constexpr int ID_CONTOUR_WAVEFORM_DATA = 33057;
inline constexpr int ID_CONTOUR_VELOCITY_MODEL = 33068;
inline constexpr int ID_CONTOUR_TRAVELTIME = 33072;
// Option > Processing > Migration(Post-stack data)
inline constexpr int ID_KIRCHHOFF_MIGRATION = 33003;
inline constexpr int ID_STOLT_MIGRATION = 33024;
inline constexpr int ID_PHASE_SHIFT_MIGRATION = 33045;
inline constexpr int ID_FINITE_DIFFERENCE_MIGRATION_15 = 33065;
inline constexpr int ID_REVERSE_TIME_MIGRATION_POST_STACK = 33001;
// Option > Processing > Migration(Pre-stack data)
inline constexpr int ID_REVERSE_TIME_MIGRATION_PRE_STACK = 33006;
inline constexpr int ID_DIFFRACTION_STACKING = 32970;
