#pragma once
// Command ids of the field-procedure commands of the Data acquisition menu.
inline constexpr int ID_KVD_MENU = 33720;
inline constexpr int ID_GEOMETRY_SETUP = 33721;
inline constexpr int ID_GEOMETRY_NUMBER_OF_RECEIVERS = 33722;
inline constexpr int ID_GEOMETRY_FIRST_RECEIVER = 33723;
inline constexpr int ID_ACQUISITION_DISK = 33724;
