// SPDX-License-Identifier: GPL-2.0-or-later
// The numbered failures the platform's operations and the file formats
// report, in the numbering the program's failure handler matches on.
#pragma once

namespace zadiriz::failure_codes {

inline constexpr int illegal_function_call = 5;
inline constexpr int file_not_found = 53;
inline constexpr int bad_file_mode = 54;
inline constexpr int device_io_error = 57;
inline constexpr int disk_full = 61;
inline constexpr int input_past_end = 62;
inline constexpr int too_many_files = 67;
inline constexpr int device_unavailable = 68;
inline constexpr int write_protected = 70;
inline constexpr int disk_not_ready = 71;
inline constexpr int path_not_found = 76;

}  // namespace zadiriz::failure_codes
