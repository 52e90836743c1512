#!/usr/bin/env bash
# Checks that no code in src/ writes, renames or removes a file by itself:
# every file written into a user's folders goes through the output gate
# (src/platform/files/output_gate.h: a run whose outputs never replace a file
# that is there and are put in place only when it commits) or through the
# platform's writers that the gate governs (platform::SafeFile, SafeStream,
# WriteFileAtomically, AppendToFile). Only src/platform may use the system's
# own calls; the few files of the allow list keep theirs for settings,
# caches and logs.
#
# A file of a fixed name ("energy.txt", "fk1d.txt") is written only through
# the owner of such files (src/core/result_file.h: a result
# through the output gate, an exchange file a peer reads by its name, or a
# log) or among the program's logs (platform::LogPath): never by a writer
# of its own into the user's folder.
#
#   scripts/check-file-writes.sh   fails (exit 1) on each direct write,
#                                  rename or remove outside src/platform and
#                                  the allow list, with file:line and the rule
set -euo pipefail
cd "$(dirname "$0")/.."

# The platform's writers (SafeFile, SafeStream, WriteFileAtomically,
# AppendToFile, CSeg2SafeFile) replace a file that is there only through the
# output gate's door (platform::MayReplace: a run's temporary file, the
# program's logs, caches and settings, or a file the user named in a save
# dialog). Every file outside src/platform that uses them is named here
# with the door its paths come through; a use anywhere else is refused.
writers="
src/acquisition/backend/channel_offsets.cpp          a log (LogPath)
src/acquisition/procedures/field_data_copy.cpp       the copies of a run to the drive (OutputRun temporaries)
src/acquisition/serial/serial_port_reader.cpp        logs (LogPath)
src/assembly/document.cpp                            Save As (a save dialog's name) and run temporaries
src/batch/exports/batch_exports.cpp                  a log (LogPath)
src/core/geo/gps_point.cpp                           the GPS log its caller names among the logs
src/core/trace_params.cpp                            a log (LogPath) and the pick list of a result run
src/display/export/image_export.cpp                  a save dialog's name
src/filelist/group/file_type_table.cpp               a save of the document by type (Save As's name, a save dialog's)
src/filelist/gps/kml_track.cpp                       the temporary of a run (group GPS tools)
src/filelist/imports/array_folder_import.cpp         a log (LogPath)
src/filelist/imports/import_records.h                a log (LogPath)
src/filelist/imports/oska_recorder_import.cpp        run temporaries of the import
src/filelist/imports/oska_time_table_import.cpp      run temporaries of the import and a log
src/filelist/lists/list_file_writer.cpp              lists: a save dialog's name or a run temporary
src/formats/eight_header/eight_header_file.cpp       8-header writers: run temporaries or a save dialog's name
src/formats/eight_header/eight_header_layouts.cpp    8-header conversions: run temporaries
src/formats/radar/gpr_radar_read.cpp                 a log (LogPath)
src/formats/recorders/data_loggers/cdm_file.cpp      logger files: run temporaries
src/formats/recorders/data_loggers/logger_file_reader.cpp  logs (LogPath)
src/formats/recorders/tarvex/org_file.cpp            recorder files: run temporaries or a save dialog's name
src/formats/recorders/tarvex/org_tarvex_read.cpp     recorder files: run temporaries
src/formats/seg2/seg2_commands_tamsel.cpp            a log (LogPath)
src/formats/seg2/seg2_recorder_variants.cpp          a log (LogPath)
src/formats/seg2/seg2_rewrite.cpp                    a rewrite's run temporary
src/formats/seg2/seg2_safe_file.h                    the SEG-2 writers' SafeFile
src/formats/seg2/seg2_writer.cpp                     SEG-2 writers: run temporaries or a save dialog's name
src/formats/segy/segy_file.cpp                       logs (LogPath)
src/formats/segy/segy_layout.cpp                     logs (LogPath)
src/formats/segy/segy_layout.h                       logs (LogPath)
src/formats/segy/su_commands.cpp                     a log (LogPath)
src/formats/segy/su_file.cpp                         logs (LogPath)
src/formats/strong_motion/earthquake_simulation_export.cpp  simulation files: run temporaries
src/formats/strong_motion/strong_motion_log.h        a log (LogPath)
src/formats/text/import_export_reads.cpp             the frequency-domain save (a save dialog's name)
src/formats/text/text_formats_commands.cpp           a save dialog's name
src/formats/text/text_formats_file.cpp               text writers: run temporaries or a save dialog's name
src/formats/text/text_imports_commands.cpp           a log (LogPath) and run temporaries
src/formats/text/text_imports_support.h              a log (LogPath)
src/gui/print_export.cpp                             a save dialog's name (PDF, pictures)
src/gui/program.cpp                                  a save dialog's name (the window's picture)
src/links/external_modules.cpp                       the exchange folder the program made for a module (cache)
src/links/quintar_data.cpp                           the flat file's run temporary
src/modelling/synthetics/noise/correlated_noise.cpp  a log (LogPath)
src/modelling/synthetics/surface_waves/microtremor_synthesizer.cpp  a log (LogPath)
src/picking/automatic/pick_time_automatic.cpp        a log (LogPath)
src/picking/geometry/geometry_key_file.cpp           run temporaries of the rebuild
src/processing/core/amplitude_commands.cpp           a save dialog's name
src/core/result_file.cpp                  results (run temporaries) and logs
src/core/result_file.h                    results (run temporaries) and logs
src/processing/fft/fft_wisdom.cpp                    the program's cache
src/surfacewave/array/mam_array.cpp                  logs (LogPath)
src/surfacewave/array/mam_array_files.cpp            a save dialog's name
src/surfacewave/gathers/cmp_gathers.cpp              logs (LogPath)
src/surfacewave/spac/spac_2d_core.cpp                a log (LogPath)
"

# Files outside src/platform that may write by themselves, and why.
allowed="
src/acquisition/backend/monitor_log.cpp       the session's monitor log, kept open while recording
src/links/view_external_modules.cpp           removes the exchange folder it made for an external module (a cache)
"

find src \( -name '*.cpp' -o -name '*.h' -o -name '*.inc' \) -not -path 'src/platform/*' | sort |
  xargs awk -v allowed="$allowed" -v writers="$writers" '
  BEGIN {
    n = split(allowed, lines, "\n")
    for (i = 1; i <= n; i++) if (split(lines[i], f, " ") > 0) skip[f[1]] = 1
    n = split(writers, lines, "\n")
    for (i = 1; i <= n; i++) if (split(lines[i], f, " ") > 0) writer[f[1]] = 1
    w = "(^|[^_.>[:alnum:]])"  # not part of a name, nor a member of an object
    rule[1] = "rename\\(|renameat|filesystem::rename|fs::rename";               what[1] = "renames a file"
    rule[2] = w "unlink(at)?\\(|std::remove\\([^,()]*(\\([^,()]*\\))?[^,()]*\\)|(filesystem|fs)::remove|remove_all|" w "rmdir\\("
    what[2] = "removes a file"
    rule[3] = "fopen\\([^;]*\"(w|a|r\\+|[wa]b|[rwa]b?\\+|[rwa]\\+b?)\"|fstream";   what[3] = "opens a file for writing"
    rule[4] = w "(::)?open\\([^;]*O_(WRONLY|RDWR|CREAT)|" w "creat\\(";          what[4] = "opens a file for writing"
    rule[5] = "modeCreate|modeWrite|modeReadWrite";                               what[5] = "opens a platform::CFile for writing"
    rule[6] = "(filesystem|fs)::copy|copy_file|create_director|" w "mkdir\\(|" w "(sym)?link\\(|" w "f?truncate\\("
    what[6] = "changes a folder or a file"
    rule[7] = "QSaveFile|QTemporaryFile|QFile[[:space:]]+[_[:alnum:]]+[({]|QFile[({]|QImageWriter[[:space:]]+[_[:alnum:]]+\\([^&]|save_file\\("
    what[7] = "opens a file for writing through a library"
    rule[8] = "(^|[^[:alnum:]_])(SafeStream|WriteFileAtomically|AppendToFile|WriteListFile|Write[A-Za-z0-9]*File[A-Za-z]*|WritePickList|WriteKmlTrack|emplace|Open)([[:space:]]+[[:alnum:]_]+)?[[:space:]]*\\([^)][^;]*\"[A-Za-z0-9_%.-]+\\.(txt|dat|rst|kml|coh|csv|pvs|sg2|8hd|asc)\""
    what[8] = "writes a fixed-name file by itself (use CResultFile, WriteResultFile or platform::LogPath)"
    # The helpers of the logs write among the logs of the program (LogPath) too.
    owner[8] = "LogPath|CResultFile|WriteResultFile|OpenLog|CLogFile|CStrongMotionLog|TextLog"
    rule[9] = "(^|[^[:alnum:]_])(SafeFile|SafeStream|WriteFileAtomically|AppendToFile|CSeg2SafeFile)([^[:alnum:]_]|$)"
    what[9] = "uses the platform'"'"'s writers in a file the writer table of scripts/check-file-writes.sh does not name"
    rules = 9
    bad = 0
  }
  FILENAME in skip { next }
  {
    line = $0
    sub(/\/\/.*$/, "", line)
    for (r = 1; r <= rules; r++)
      if (line ~ rule[r] && !(r in owner && line ~ owner[r]) && !(r == 9 && FILENAME in writer)) {
        printf "%s:%d: %s outside the output gate: %s\n", FILENAME, FNR, what[r], $0
        bad = 1
      }
  }
  END { exit bad }' && exit 0
echo "check-file-writes: write files through platform::OutputRun (src/platform/files/output_gate.h) or the platform's writers" >&2
exit 1
