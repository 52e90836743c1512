#!/usr/bin/env python3
"""The README's performance table, measured in one go: every figure comes
from a benchmark program of bench/, and its peer (numpy, scipy, segyio,
PROJ's cs2cs, a later run of the same command, or a plain copy of the same
bytes in the same program) is measured in the same round. Each round runs
every benchmark program once and every peer once; the table gives the
smallest and the median figure of the rounds and of the ratios Marlock /
peer taken round by round.

scripts/bench.sh builds the benchmarks and runs this on one core:

    bash scripts/bench.sh [--rounds 5] [--core 3] [--only WORD]

    bench/table.py BENCH_FOLDER [--rounds N] [--only WORD] [--skip WORD]

The rows marked "every core" run on all the machine's cores whatever this
script's own affinity; all others on the core(s) this script may use.
--only keeps the rows whose operation or program contains WORD, --skip
leaves them out.
"""
import argparse
import datetime
import json
import os
import platform
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

# The benchmark programs run in the environment this script was given; the
# peers run numpy and scipy with one thread of their linear algebra library:
# its threads, one per core of the machine, all on the one core of a
# one-core row, made numpy three to four times slower than one thread.
PROGRAM_ENV = dict(os.environ)
for _name in ("OMP_NUM_THREADS", "OPENBLAS_NUM_THREADS", "MKL_NUM_THREADS"):
    os.environ[_name] = "1"


class Row:
    """One line of the table. kind: "peer" (a Python peer named by `peer`),
    "ref" (a benchmark of the same program named by `peer`), "alone",
    "first" (the program run in fresh processes: its first command against
    its later ones), or "lengths" (a benchmark of one argument per length of
    a set of bench_fft_lengths, args = (set,), against the peer named by
    `peer` at each length: the sums over the set, each length's ratio
    listed under the table)."""

    def __init__(self, op, size, program, bench, peer=None, kind=None, goal="", every_core=False, args=()):
        self.op, self.size, self.program, self.bench = op, size, program, bench
        self.peer, self.goal, self.every_core, self.args = peer, goal, every_core, args
        self.kind = kind or ("alone" if peer is None else "peer")


R = Row
ROWS = [
    # The trace store.
    R("undo snapshot", "1,000 × 16,384, per-trace values filled", "bench_trace_store", "BM_SaveUndoSnapshot",
      "BM_MemcpyLevels/2", "ref", "≤ 2× memcpy"),
    R("Undo", "1,000 × 16,384", "bench_trace_store", "BM_Undo", "BM_MemcpyLevels/3", "ref", "≤ 2× memcpy"),
    R("Redo", "1,000 × 16,384", "bench_trace_store", "BM_Redo", "BM_MemcpyLevels/3", "ref", "≤ 2× memcpy"),
    R("undo snapshot of complex data (F-K domain)", "1,000 × 16,384, real and imaginary parts", "bench_trace_store",
      "BM_SaveUndoSnapshotOfComplexData", "BM_MemcpyLevels/4", "ref", "≤ 2× memcpy"),
    R("Undo of complex data (F-K domain)", "1,000 × 16,384, real and imaginary parts", "bench_trace_store",
      "BM_UndoOfComplexData", "BM_MemcpyLevels/6", "ref", "≤ 2× memcpy"),
    # Reading and opening records.
    R("SEG-2 read into rows in memory", "96 × 16,384 float", "bench_seg2", "BM_ReadSeg2", "BM_CopyFileBytes", "ref",
      "≤ 2× a copy of the file's bytes"),
    R("first open through the document (new trace store)", "96 × 16,384", "bench_view_open",
      "BM_FirstOpenThroughTheDocument/96/16384/0", "BM_ReadIntoNewMemory/96/16384", "ref",
      "≤ 1.3× read() into new memory"),
    R("first open, small pages only", "96 × 16,384", "bench_view_open", "BM_FirstOpenThroughTheDocument/96/16384/1",
      "BM_ReadIntoNewMemory/96/16384", "ref", "≤ 1.3× read() into new memory"),
    R("first open through the document (new trace store)", "1,000 × 16,384", "bench_view_open",
      "BM_FirstOpenThroughTheDocument/1000/16384/0", "BM_ReadIntoNewMemory/1000/16384", "ref",
      "≤ 1.3× read() into new memory"),
    R("entry check of a record's values", "96 × 16,384", "bench_view_open", "BM_EntryCheck/96/16384"),
    R("SEG-Y open (33066)", "1,000 × 16,384 big-endian IEEE", "bench_open_formats", "BM_OpenSegyCommand", "segyio",
      goal="≤ segyio"),
    R("SEG-Y open (33066) against the SEG-2 open", "1,000 × 16,384", "bench_open_formats", "BM_OpenSegyCommand",
      "BM_OpenSeg2", "ref", "≤ the SEG-2 open"),
    R("open through the document into rows already in memory", "96 × 16,384", "bench_view_open",
      "BM_OpenShotRecordThroughTheDocument/96/16384"),
    R("SEG-Y read, IEEE big-endian", "96 × 16,384", "bench_segy_text", "BM_ReadSegyIeeeBigEndian", "BM_ReadSeg2",
      "ref", "≤ 2× SEG-2"),
    R("SEG-Y read, IBM floats", "96 × 16,384", "bench_segy_text", "BM_ReadSegyIbm", "BM_ReadSeg2", "ref",
      "≤ 2× SEG-2"),
    R("SEG-Y read, IEEE little-endian", "96 × 16,384", "bench_segy_text", "BM_ReadSegyIeeeLittleEndian",
      "BM_ReadSeg2", "ref", "≤ 2× SEG-2"),
    R("8-header read", "96 × 16,384", "bench_segy_text", "BM_Read8hd", "BM_ReadSeg2", "ref"),
    R("text-column read", "96 × 16,384 (23 MB of text)", "bench_segy_text", "BM_ReadTextColumns/1"),
    R("SEG-2 write to a new file (temporary file, flush, rename)", "96 × 16,384 float", "bench_seg2",
      "BM_WriteSeg2File"),
    R("CSV logger read", "200,000 rows × 3 channels", "bench_logger_files", "BM_ReadCsvFile"),
    R("logger text read", "200,000 records × 3 channels", "bench_logger_files", "BM_ReadLoggerTextFile"),
    R("ORG recorder file read", "99 traces × 9,999 32-bit samples", "bench_recorder_read", "BM_ReadOrg", "BM_CopyOrgBytes",
      "ref"),
    R("DZT radar file read", "1,000 scans × 512 16-bit samples", "bench_recorder_read", "BM_ReadDzt", "BM_CopyDztBytes",
      "ref"),
    R("radar text file read", "200 scans × 512 samples", "bench_recorder_read", "BM_ReadGprText",
      "BM_CopyGprTextBytes", "ref"),
    R("MTD file read", "2 channels × 9,999,999 samples", "bench_mtd", "BM_ReadMtdFile"),
    R("recorder folder scan and time table", "1,000 recorder files of 10 recorders", "bench_recorder_folders",
      "BM_ScanFolderAndBuildTimeTable", goal="< 1 s"),
    R("recorder file read", "1,048,576 records × 3 channels", "bench_recorder_folders", "BM_ReadLongRecorderFile",
      "BM_CopyLongRecorderFileBytes", "ref", "≤ 2× a copy of the bytes"),
    R("WIN decoding", "one hour, 3 channels, 100 Hz", "bench_win", "BM_WinDecodeHour/1"),
    R("WIN file read", "one hour, 3 channels, 100 Hz", "bench_win", "BM_WinReadHourFile"),
    R("XML file-list read", "2,000 files", "bench_file_list", "BM_ReadXmlList", goal="< 100 ms"),
    R("CMP gather from the trace table", "12 traces of a line of 2,000 files", "bench_file_list", "BM_CmpGather/2000"),
    R("trace table of a list (geometry, then every file read)", "2,000 SEG-2 files × 24 × 256", "bench_file_list",
      "BM_BuildAndLoadTable"),
    # Painting.
    R("paint, plotters only (null canvas), wiggle", "96 × 16,384 into 1600 × 1000", "bench_paint",
      "BM_PaintPlotters/0"),
    R("paint, plotters only (null canvas), shaded", "96 × 16,384 into 1600 × 1000", "bench_paint",
      "BM_PaintPlotters/1"),
    R("paint through the Qt canvas, wiggle", "96 × 16,384 into 1600 × 1000", "bench_paint", "BM_PaintQtImage/0/1",
      goal="< 16 ms"),
    R("paint through the Qt canvas, shaded", "96 × 16,384 into 1600 × 1000", "bench_paint", "BM_PaintQtImage/1/1",
      goal="< 16 ms"),
    R("variable-density paint", "96 × 16,384 into 1600 × 1000", "bench_density_image", "BM_DensityPaintQtImage",
      goal="< 30 ms"),
    R("fine colour contour paint", "64 × 1,024 into 1,024 × 700", "bench_contour_paint",
      "BM_ContourPaintQtImage/33051", "BM_ContourPaintQtImage/33050", "ref", "≤ 2× Color contour"),
    R("noise-monitor frame", "49 channels, 1030 × 744", "bench_monitor_paint", "BM_MonitorFrame48/0", goal="< 5 ms"),
    R("networked recorder's noise pass", "48 channels × 40 samples, 1030 × 744", "bench_noise_paint",
      "BM_NoisePass48/0", goal="< 200 ms (the block period)"),
    R("networked recorder's noise block copy", "48 channels × 40 samples", "bench_networked_recorder",
      "BM_NoiseBlockCopy"),
    R("networked recorder's record into traces", "48 channels × 16,384", "bench_networked_recorder",
      "BM_RecordToTraces/48", "BM_RecordMemcpy/48", "ref"),
    # Processing, one core.
    R("band-pass, standard method (command)", "96 × 16,384 float, 10–100 Hz", "bench_bandpass", "BM_BandPassCommand",
      "scipy_bandpass32", goal="≤ scipy float32"),
    R("band-pass, standard method (command)", "96 × 6,726 float (transforms of 8,192)", "bench_bandpass",
      "BM_BandPassCommandOfLength/6726", "scipy_bandpass32_6726", goal="≤ scipy float32"),
    R("band-pass, standard method (command)", "96 × 58,025 float (transforms of 65,536)", "bench_bandpass",
      "BM_BandPassCommandOfLength/58025", "scipy_bandpass32_58025", goal="≤ scipy float32"),
    R("toolbox band-pass (BandPassTrace)", "96 × 16,384 float", "bench_bandpass", "BM_ToolboxBandPass",
      "scipy_bandpass32", goal="≤ scipy float32"),
    R("amplitude spectra (Power spectrum command)", "96 × 16,384 float", "bench_bandpass",
      "BM_AmplitudeSpectraCommand", "numpy_spectra", goal="≤ 0.5× numpy"),
    R("correlation with a pilot trace", "96 × 16,384 float", "bench_correlation", "BM_PilotCorrelationCommand",
      "scipy_fftconvolve", goal="≤ 0.5× scipy"),
    R("spiking deconvolution (Levinson)", "96 × 16,384 float, 100-sample operators", "bench_agc_deconvolution",
      "BM_DeconvolutionLevinson", "scipy_deconvolution", goal="≤ 0.5× scipy + numpy"),
    R("instantaneous AGC, 20-sample window", "96 × 16,384 float", "bench_agc_deconvolution",
      "BM_InstantaneousAgc/20", "scipy_instantaneous_agc", goal="≤ scipy.ndimage running filters"),
    R("instantaneous AGC against a copy", "96 × 16,384 float", "bench_agc_deconvolution",
      "BM_InstantaneousAgc/20", "BM_Memcpy", "ref"),
    R("QEL AGC", "96 × 16,384 float", "bench_agc_deconvolution", "BM_QelAgc", "scipy_qel_agc",
      goal="≤ scipy"),
    R("median filter across 5 traces", "96 × 16,384 float", "bench_time_processing", "BM_MedianAcrossTraces",
      "scipy_median_filter", goal="≤ scipy.ndimage"),
    R("median velocity filter (5 traces, 11 steers)", "96 × 16,384 float", "bench_time_processing",
      "BM_MedianVelocityFilter", "numpy_median_velocity_filter", goal="≤ numpy"),
    R("event detection (RMS-ratio scan, 50 / 50 ms)", "96 × 16,384 float", "bench_time_processing",
      "BM_EventDetection", "scipy_event_detection", goal="≤ scipy.ndimage window sums"),
    R("automatic first-break picking, band-passed", "96 × 16,384 float", "bench_automatic_picking",
      "BM_AutomaticPickingBandPassed", goal="< 20 ms"),
    R("Transform to F-K domain (command)", "96 × 4,096 float, 256 wavenumbers", "bench_transforms",
      "BM_FkDomainCommand/0/96/4096", "scipy_fk_domain", goal="≤ scipy float32 rfft + fft"),
    R("Inverse transform from F-K domain (command)", "256 × 4,096 to 96 traces", "bench_transforms",
      "BM_FkDomainCommand/1/96/4096", "scipy_fk_domain_inverse", goal="≤ scipy float32 ifft + irfft"),
    R("Transform to F-K domain (command), a length with a large prime factor", "387 × 26,769 (3 × 8,923), 512 wavenumbers",
      "bench_transforms", "BM_FkDomainCommand/0/387/26769", "scipy_fk_domain_long", goal="≤ scipy float32 rfft + fft"),
    R("Inverse transform from F-K domain (command), a length with a large prime factor", "512 × 26,769 to 387 traces",
      "bench_transforms", "BM_FkDomainCommand/1/387/26769", "scipy_fk_domain_long_inverse",
      goal="≤ scipy float32 ifft + irfft"),
    R("F-K velocity filter (command)", "96 × 4,096 float, 512 wavenumbers", "bench_transforms",
      "BM_FkVelocityFilterCommand", "scipy_fk_fan", goal="≤ scipy float32"),
    R("F-K fan filter (2-D transform, fan, inverse)", "1,024 × 4,096 float", "bench_transforms",
      "BM_FkVelocityFilter", "numpy_fk_fan", goal="≤ 0.5× numpy"),
    R("tau-p transform (forward slant stack)", "96 × 16,384 onto 200 p", "bench_transforms", "BM_TaupForward/1",
      "numpy_taup", goal="≤ 0.5× numpy"),
    R("phase velocity-frequency image (phase shift)", "48 × 4,096 onto 191 f × 901 v", "bench_phase_shift",
      "BM_PhaseShiftImage/1", "numpy_phase_shift", goal="≤ 0.25× numpy"),
    R("Stolt migration", "201 × 2,048", "bench_stolt", "BM_StoltMigration/201/1", "numpy_stolt_201",
      goal="≤ 0.25× numpy"),
    R("Stolt migration", "1,024 × 2,048", "bench_stolt", "BM_StoltMigration/1024/1", "numpy_stolt_1024",
      goal="≤ 0.25× numpy"),
    R("Stolt migration against a plain numpy Stolt", "201 × 2,048", "bench_stolt", "BM_StoltMigration/201/1",
      "numpy_stolt_plain_201", goal="≤ 0.25× plain numpy"),
    R("phase-shift (Gazdag) migration", "201 × 2,048, 2,048 depths", "bench_phase_shift_migration",
      "BM_PhaseShiftMigration/1", "numpy_gazdag", goal="≤ 0.3× numpy"),
    R("2-D SPAC", "10 × 360,000, 54 pairs", "bench_spac2d", "BM_Spac2D/1", "numpy_spac2d", goal="≤ 0.5× numpy"),
    R("polarization of a downhole group", "100 depths × 3 × 4,096", "bench_polarization", "BM_PolarizeGather",
      "numpy_polarization", goal="< 50 ms"),
    R("CMP cross-correlation gathers, phase difference", "12 shots × 48 × 2,048", "bench_cmp_gathers",
      "BM_CmpGathersOfALine/0"),
    R("synthetic shot gather", "96 × 16,384 float", "bench_synthetic_shot_gather", "BM_SyntheticShotGather"),
    R("latitude and longitude to UTM", "100,000 points", "bench_utm", "BM_LatLongToUtm", "cs2cs",
      goal="≤ cs2cs"),
    R("trigger to saved file", "49 channels × 4,096", "bench_shot_record", "BM_TriggerToSavedFile",
      "BM_Seg2WriteOfTheRecord", "ref", "≤ 3× the SEG-2 write"),
    R("settings written back at the first exit", "about 300 values", "bench_settings_exit",
      "BM_FirstExitOnAFreshProfile", goal="< 0.2 s"),
    R("five values of a dialog written together", "5 values", "bench_settings_exit", "BM_FiveValuesOfADialog",
      "BM_FiveValuesOneAtATime", "ref"),
    R("view built and closed with its settings, fresh profile", "the view's settings",
      "bench_settings_exit", "BM_ViewOpenAndCloseOnAFreshProfile"),
    R("view built and closed with its settings, kept profile", "the view's settings",
      "bench_settings_exit", "BM_ViewOpenAndCloseOnAKeptProfile"),
    R("fifty values of a dialog read", "50 of 300 values", "bench_settings_exit", "BM_FiftyValuesRead"),
    R("band-pass batch of a list (read, filter, 8-header write)", "200 SEG-2 files × 24 × 4,096 float", "bench_batch",
      "BM_BandPassBatch"),
    # Transforms at every length: the primes next to the powers of two,
    # lengths drawn at random and lengths of prime factors up to 7
    # (bench_fft_lengths.py), summed over each set (the rows made below).
    # First command of a run of the program, fresh processes, empty cache folder.
    R("first F-K transform of a run", "96 × 4,096", "bench_first_command", "fk", kind="first",
      goal="≤ 1.5× a later run", args=("fk", "96", "4096")),
    R("first F-K transform of a run", "96 × 6,000", "bench_first_command", "fk", kind="first",
      goal="≤ 1.5× a later run", args=("fk", "96", "6000")),
    R("first F-K transform of a run", "240 × 8,192", "bench_first_command", "fk", kind="first",
      goal="≤ 1.5× a later run", args=("fk", "240", "8192")),
    R("first F-K transform of a run", "480 × 16,384", "bench_first_command", "fk", kind="first",
      goal="≤ 1.5× a later run", args=("fk", "480", "16384")),
    R("first F-K transform of a run", "700 × 30,000", "bench_first_command", "fk", kind="first",
      goal="≤ 1.5× a later run", args=("fk", "700", "30000")),
    R("first F-K transform of a run", "1,000 × 65,536", "bench_first_command", "fk", kind="first",
      goal="≤ 1.5× a later run", args=("fk", "1000", "65536")),
    R("first F-K transform of a run, 5 s after the open", "1,000 × 65,536", "bench_first_command", "fk",
      kind="first", goal="≤ 1.5× a later run", args=("fk", "1000", "65536", "5000")),
    R("first F-K velocity filter of a run", "96 × 4,096", "bench_first_command", "fkfilter", kind="first",
      goal="≤ 1.5× a later run", args=("fkfilter", "96", "4096")),
    R("first F-K velocity filter of a run", "480 × 16,384", "bench_first_command", "fkfilter", kind="first",
      goal="≤ 1.5× a later run", args=("fkfilter", "480", "16384")),
    # A new size each round, drawn at random (listed under the table): the
    # first command keeps its goal at sizes nobody chose.
    R("first F-K transform of a run, a size drawn each round", "up to 1,000 × 65,536", "bench_first_command", "fk",
      kind="first", goal="≤ 1.5× a later run", args=("fk", "any")),
    R("first band-pass of a run, a size drawn each round", "up to 1,000 × 65,536", "bench_first_command",
      "bandpass", kind="first", goal="≤ 1.5× a later run", args=("bandpass", "any")),
    R("first band-pass of a run", "96 × 10,000", "bench_first_command", "bandpass", kind="first",
      goal="≤ 1.5× a later run", args=("bandpass", "96", "10000")),
    R("first band-pass of a run", "1,000 × 65,536", "bench_first_command", "bandpass", kind="first",
      goal="≤ 1.5× a later run", args=("bandpass", "1000", "65536")),
    R("first band-pass of a run, 5 s after the open", "1,000 × 65,536", "bench_first_command", "bandpass",
      kind="first", goal="≤ 1.5× a later run", args=("bandpass", "1000", "65536", "5000")),
    # The same first commands as the program runs them on a machine of
    # several cores: the command's loops, the readying of its rows and the
    # plans made ahead share the cores.
    R("first F-K transform of a run, every core", "96 × 4,096", "bench_first_command", "fk", kind="first",
      goal="≤ 1.5× a later run", every_core=True, args=("fk", "96", "4096")),
    R("first F-K transform of a run, every core", "480 × 16,384", "bench_first_command", "fk", kind="first",
      goal="≤ 1.5× a later run", every_core=True, args=("fk", "480", "16384")),
    R("first F-K transform of a run, every core", "1,000 × 65,536", "bench_first_command", "fk", kind="first",
      goal="≤ 1.5× a later run", every_core=True, args=("fk", "1000", "65536")),
    R("first F-K velocity filter of a run, every core", "96 × 4,096", "bench_first_command", "fkfilter",
      kind="first", goal="≤ 1.5× a later run", every_core=True, args=("fkfilter", "96", "4096")),
    R("first band-pass of a run, every core", "1,000 × 65,536", "bench_first_command", "bandpass", kind="first",
      goal="≤ 1.5× a later run", every_core=True, args=("bandpass", "1000", "65536")),
    R("first phase velocity-frequency transformation (Ctrl+D)", "48 × 2,048", "bench_first_transform", "ctrl-d",
      kind="first", goal="≤ 1.5× a later run"),
    # Every core.
    R("tau-p transform, every core", "96 × 16,384 onto 200 p", "bench_transforms", "BM_TaupForward/0",
      "BM_TaupForward/1", "ref", "≤ 0.25× one core", every_core=True),
    R("phase velocity-frequency image, every core", "48 × 4,096", "bench_phase_shift", "BM_PhaseShiftImage/0",
      "numpy_phase_shift", goal="≤ 0.2× numpy", every_core=True),
    R("2-D SPAC, every core", "10 × 360,000", "bench_spac2d", "BM_Spac2D/0", "numpy_spac2d", goal="≤ 0.2× numpy",
      every_core=True),
    R("acoustic finite differences, 2nd order, every core", "1,000 × 1,000 cells, 1,000 steps", "bench_acoustic_fd",
      "BM_AcousticFiniteDifference/0/0", "BM_AcousticFiniteDifference/0/1", "ref", "≤ 0.2× one core",
      every_core=True),
    R("Kirchhoff migration, every core", "500 × 2,000", "bench_batch", "BM_KirchhoffMigration/0",
      "BM_KirchhoffMigration/1", "ref", "≤ 0.25× one core", every_core=True),
]


# The rows of bench_fft_lengths: each way of transforming, at each set of
# lengths; the goal of a length is scipy's time where its prime factors are
# at most 7, 1.5 times it elsewhere.
for _bench, _op, _peer, _label in (
        ("BM_RealRows", "real transforms of 16 rows together and back (F-K domain's rows)", "scipy_real_rows",
         "scipy float32"),
        ("BM_RealRow", "real transforms of 16 rows one at a time and back", "scipy_real_rows", "scipy float32"),
        ("BM_Complex", "complex double transforms of 16 sequences and back", "scipy_complex_rows",
         "scipy complex128")):
    for _size, _set, _goal in (
            ("primes next to 2^8 … 2^16", "primes", f"≤ 1.5× {_label} at every length"),
            ("20 lengths drawn from 2 … 65,536", "drawn",
             f"≤ {_label} (prime factors up to 7), ≤ 1.5× (others) at every length"),
            ("20 lengths of prime factors up to 7", "smooth", f"≤ {_label} at every length")):
        ROWS.insert(next(i for i, r in enumerate(ROWS) if r.kind == "first"),
                    R(_op, _size, "bench_fft_lengths", _bench, _peer, kind="lengths", goal=_goal, args=(_set,)))


# ---------------------------------------------------------------- peers


def timed(fn):
    """The mean time of fn in ms over at least 0.5 s and 2 calls."""
    calls, start = 0, time.perf_counter()
    while True:
        fn()
        calls += 1
        spent = time.perf_counter() - start
        if calls >= 2 and spent >= 0.5:
            return spent / calls * 1000.0


def peer_scipy_bandpass32(_):
    import numpy as np
    import scipy.fft
    import bench_bandpass as b
    x, r = b.record(), b.response(b.SAMPLES // 2 + 1).astype(np.float32)
    return lambda: scipy.fft.irfft(scipy.fft.rfft(x, axis=1, workers=1) * r, n=b.SAMPLES, axis=1, workers=1)


def peer_scipy_bandpass32_of(samples):
    def make(_):
        import bench_bandpass as b
        return b.bandpass32(samples)
    return make


def peer_numpy_spectra(_):
    import numpy as np
    import bench_bandpass as b
    x = b.record()
    return lambda: (np.abs(np.fft.rfft(x, axis=1)) / b.SAMPLES).astype(np.float32)


def peer_scipy_fftconvolve(_):
    import scipy.signal
    import bench_bandpass as b
    import bench_correlation as c
    x = b.record()
    pilot = x[c.PILOT][::-1][None, :].copy()
    return lambda: scipy.signal.fftconvolve(x, pilot, mode="full", axes=1)


def peer_scipy_deconvolution(_):
    import bench_agc_deconvolution as d
    x = d.record()
    return lambda: d.deconvolve(x)


def peer_scipy_instantaneous_agc(_):
    import bench_agc_deconvolution as d
    x = d.record()
    return lambda: d.instantaneous_agc(x)


def peer_scipy_qel_agc(_):
    import bench_agc_deconvolution as d
    x = d.record()
    response = d.qel_response(d.SAMPLES // 2 + 1)
    return lambda: d.qel_agc(x, response)


def peer_time_processing(name):
    def make(_):
        import bench_agc_deconvolution as d
        import bench_time_processing as t
        x = d.record()
        fn = getattr(t, name)
        return lambda: fn(x)
    return make


def fk_shot_record():
    import bench_transforms as t
    return t.record(t.SHOT_TRACES, t.FK_SAMPLES)


def peer_scipy_fk_domain(_):
    import scipy.fft
    x = fk_shot_record()
    return lambda: scipy.fft.fft(scipy.fft.rfft(x, axis=1, workers=1), n=256, axis=0, workers=1)


def peer_scipy_fk_domain_inverse(_):
    import numpy as np
    import scipy.fft
    x = fk_shot_record()
    s = (scipy.fft.fft(scipy.fft.rfft(x, axis=1, workers=1), n=256, axis=0, workers=1)).astype(np.complex64)
    traces, n = x.shape
    return lambda: scipy.fft.irfft(scipy.fft.ifft(s, axis=0, workers=1)[:traces], n=n, axis=1, workers=1)


def fk_long_record():
    import bench_transforms as t
    return t.record(387, 26769)


def peer_scipy_fk_domain_long(_):
    import scipy.fft
    x = fk_long_record()
    return lambda: scipy.fft.fft(scipy.fft.rfft(x, axis=1, workers=1), n=512, axis=0, workers=1)


def peer_scipy_fk_domain_long_inverse(_):
    import numpy as np
    import scipy.fft
    x = fk_long_record()
    s = (scipy.fft.fft(scipy.fft.rfft(x, axis=1, workers=1), n=512, axis=0, workers=1)).astype(np.complex64)
    traces, n = x.shape
    return lambda: scipy.fft.irfft(scipy.fft.ifft(s, axis=0, workers=1)[:traces], n=n, axis=1, workers=1)


def peer_scipy_fk_fan(_):
    import numpy as np
    import bench_transforms as t
    x = fk_shot_record()
    fan = t.fan_of(t.SHOT_WAVENUMBERS, t.FK_SAMPLES // 2 + 1, (1.0 / t.SHOT_WAVENUMBERS) / 2.0, np.float32)
    return lambda: t.shot_filter_scipy(x, fan)


def peer_numpy_fk_fan(_):
    import bench_transforms as t
    x = t.record(t.FK_TRACES, t.FK_SAMPLES)
    return lambda: t.fk_filter(x)


def peer_numpy_taup(_):
    import bench_transforms as t
    x = t.record(t.TAUP_TRACES, t.TAUP_SAMPLES)
    return lambda: t.taup_forward(x)


def peer_numpy_phase_shift(_):
    import bench_phase_shift as p
    x = p.record()
    return lambda: p.image(x)


def peer_numpy_stolt(traces):
    import bench_stolt as s
    x = s.section(traces)
    return lambda: s.stolt(x)


def peer_numpy_stolt_plain(traces):
    import bench_stolt as s
    x = s.section(traces)
    return lambda: s.stolt_plain(x)


def peer_numpy_gazdag(_):
    import bench_phase_shift_migration as g
    x = g.section()
    return lambda: g.migrate(x)


def peer_numpy_spac2d(_):
    import bench_spac2d as s
    x = s.record()
    classes, pairs = s.pair_classes(s.triangle10())
    return lambda: s.spac2d(x, classes, pairs)


def peer_numpy_polarization(_):
    import bench_polarization as p
    x, y, picks = p.gather()
    return lambda: p.polarize(x, y, picks)


class PeerCs2cs:
    """cs2cs on the points, its start-up (one point) taken off."""

    def __init__(self):
        import bench_utm as u
        self.u, self.text, self.one = u, u.points_text(u.POINTS), u.points_text(1)

    def __call__(self):
        return timed(lambda: self.u.run_cs2cs(self.text)) - timed(lambda: self.u.run_cs2cs(self.one))


class PeerSegyio:
    """segyio's read of the SEG-Y file the benchmark program writes."""

    def __init__(self, program):
        import numpy as np
        import segyio
        import bench_open_formats as o
        self.path = o.segy_path(program)

        def read():
            with segyio.open(self.path, ignore_geometry=True) as f:
                return np.asarray(f.trace.raw[:])
        self.read = read

    def __call__(self):
        return timed(self.read)

    def close(self):
        shutil.rmtree(os.path.dirname(self.path), ignore_errors=True)


def lengths_of(row):
    import bench_fft_lengths as f
    return f.SETS[row.args[0]]()


def peer_lengths(name):
    """A peer of a "lengths" row: the time at each length, by length."""
    def make(row):
        import bench_fft_lengths as f
        fns = {n: getattr(f, name)(n) for n in lengths_of(row)}
        return lambda: {n: timed(fn) for n, fn in fns.items()}
    return make


PEERS = {
    "scipy_bandpass32": ("scipy.fft float32 rfft · response · irfft", peer_scipy_bandpass32),
    "scipy_bandpass32_6726": ("scipy.fft float32 rfft · response · irfft (8,192)", peer_scipy_bandpass32_of(6726)),
    "scipy_bandpass32_58025": ("scipy.fft float32 rfft · response · irfft (65,536)",
                               peer_scipy_bandpass32_of(58025)),
    "numpy_spectra": ("numpy abs(rfft)", peer_numpy_spectra),
    "scipy_fftconvolve": ("scipy fftconvolve of the reversed pilot", peer_scipy_fftconvolve),
    "scipy_deconvolution": ("scipy solve_toeplitz + numpy correlate, convolve", peer_scipy_deconvolution),
    "scipy_instantaneous_agc": ("scipy.ndimage median_filter of the same windows · gain · (1 2 1)/4",
                                peer_scipy_instantaneous_agc),
    "scipy_qel_agc": ("scipy.fft float64 envelope and gain filtered", peer_scipy_qel_agc),
    "scipy_median_filter": ("scipy.ndimage median_filter 5 × 1", peer_time_processing("median_across_traces")),
    "numpy_median_velocity_filter": ("numpy shifted records, semblance, nanmedian",
                                     peer_time_processing("median_velocity_filter")),
    "scipy_event_detection": ("scipy.ndimage uniform_filter1d window sums, ratios",
                              peer_time_processing("event_detection")),
    "scipy_fk_domain": ("scipy.fft float32 rfft + fft (256)", peer_scipy_fk_domain),
    "scipy_fk_domain_inverse": ("scipy.fft float32 ifft + irfft", peer_scipy_fk_domain_inverse),
    "scipy_fk_domain_long": ("scipy.fft float32 rfft + fft (512)", peer_scipy_fk_domain_long),
    "scipy_fk_domain_long_inverse": ("scipy.fft float32 ifft + irfft", peer_scipy_fk_domain_long_inverse),
    "scipy_fk_fan": ("scipy.fft float32 rfft2 · fan · irfft2", peer_scipy_fk_fan),
    "numpy_fk_fan": ("numpy rfft2 · fan · irfft2", peer_numpy_fk_fan),
    "numpy_taup": ("numpy slant stack by slices", peer_numpy_taup),
    "numpy_phase_shift": ("numpy vectorised image", peer_numpy_phase_shift),
    "numpy_stolt_201": ("numpy + scipy.fft float32", lambda _: peer_numpy_stolt(201)),
    "numpy_stolt_1024": ("numpy + scipy.fft float32", lambda _: peer_numpy_stolt(1024)),
    "numpy_stolt_plain_201": ("plain vectorised numpy Stolt (numpy.fft, linear interpolation)",
                              lambda _: peer_numpy_stolt_plain(201)),
    "numpy_gazdag": ("numpy + scipy.fft float32", peer_numpy_gazdag),
    "numpy_spac2d": ("numpy rfft, unit spectra, pair sums", peer_numpy_spac2d),
    "numpy_polarization": ("numpy window sums and rotation", peer_numpy_polarization),
    "scipy_real_rows": ("scipy.fft float32 rfft + irfft of the 16 rows", peer_lengths("real_rows")),
    "scipy_complex_rows": ("scipy.fft complex128 fft + ifft of the 16 sequences", peer_lengths("complex_rows")),
    "cs2cs": ("PROJ cs2cs (start-up taken off)", None),
    "segyio": ("segyio read", None),
}


# ---------------------------------------------------------------- programs


def canonical(run_name):
    """A benchmark's name with its arguments, without the timing options."""
    return "/".join(p for p in run_name.split("/") if p != "real_time" and ":" not in p)


def all_cores():
    return set(range(os.cpu_count() or 1))


def run_benchmarks(folder, program, names, every_core):
    """Times (ms) of the named benchmarks of one run of the program."""
    pattern = "^(" + "|".join(n.replace("/", "/") for n in names) + ")(/|$)"
    command = [os.path.join(folder, program), "--benchmark_format=json", f"--benchmark_filter={pattern}"]
    pre = (lambda: os.sched_setaffinity(0, all_cores())) if every_core else None
    out = subprocess.run(command, check=True, capture_output=True, text=True, preexec_fn=pre,
                         env=PROGRAM_ENV).stdout
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1000.0}
    times = {}
    for b in json.loads(out)["benchmarks"]:
        name = canonical(b["run_name"])
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
            continue
        if b.get("run_type") == "iteration" and name in times and "aggregate_name" not in b:
            continue  # repetitions: the median aggregate follows
        times[name] = b["real_time"] * scale[b["time_unit"]]
    return times


DRAWN = []  # (operation, traces, samples, first / later) of the rows of a size drawn each round
LENGTH_RATIOS = {}  # (benchmark, set) -> length -> Marlock / peer of each round


def run_first(folder, row):
    """First and later time (ms) of one fresh process with an empty cache folder."""
    args = list(row.args)
    if args[1:] == ["any"]:
        traces, samples = random.randint(2, 1000), random.randint(64, 65536)
        args[1:] = [str(traces), str(samples)]
    with tempfile.TemporaryDirectory() as cache:
        env = dict(PROGRAM_ENV, XDG_CACHE_HOME=cache)
        pre = (lambda: os.sched_setaffinity(0, all_cores())) if row.every_core else None
        out = subprocess.run([os.path.join(folder, row.program), *args], check=True, capture_output=True,
                             text=True, env=env, preexec_fn=pre).stdout.split()
    first, later = float(out[1]), float(out[3])
    if row.args[1:] == ("any",):
        DRAWN.append((row.args[0], traces, samples, first / later))
    return first, later


# ---------------------------------------------------------------- the table


def spread(values):
    return min(values), statistics.median(values)


def figure(values, digits=None):
    lo, mid = spread(values)
    if digits is None:
        digits = 2 if mid < 10 else 1 if mid < 100 else 0
    return f"{lo:.{digits}f} / {mid:.{digits}f}"


ROUND_LOADS = []  # the one-minute load average as each round began


def load():
    return " ".join(f"{x:.1f}" for x in os.getloadavg())


def measure(folder, rows, rounds):
    peers = {}
    lengths_peers = {}
    for row in rows:
        if row.kind == "lengths":
            lengths_peers[id(row)] = PEERS[row.peer][1](row)
    for row in rows:
        if row.kind != "peer" or row.peer in peers:
            continue
        label, make = PEERS[row.peer]
        if row.peer == "cs2cs":
            peers[row.peer] = PeerCs2cs()
        elif row.peer == "segyio":
            peers[row.peer] = PeerSegyio(os.path.join(folder, row.program))
        elif row.kind == "lengths":
            continue
        else:
            fn = make(None)
            fn()
            peers[row.peer] = lambda fn=fn: timed(fn)
    results = {id(r): ([], []) for r in rows}
    groups = {}
    for row in rows:
        if row.kind in ("alone", "peer", "ref"):
            names = groups.setdefault((row.program, row.every_core), [])
            names.append(row.bench)
            if row.kind == "ref":
                names.append(row.peer)
        elif row.kind == "lengths":
            names = groups.setdefault((row.program, row.every_core), [])
            names.extend(f"{row.bench}/{n}" for n in lengths_of(row))
    for r in range(rounds):
        ROUND_LOADS.append(os.getloadavg()[0])
        print(f"round {r + 1} of {rounds} (load {load()})", file=sys.stderr)
        times = {}
        for (program, every), names in groups.items():
            times[(program, every)] = run_benchmarks(folder, program, sorted(set(names)), every)
        done = {}
        for row in rows:
            ours, theirs = results[id(row)]
            if row.kind == "first":
                first, later = run_first(folder, row)
                ours.append(first)
                theirs.append(later)
                continue
            if row.kind == "lengths":
                t = times[(row.program, row.every_core)]
                key = (row.peer, row.args)
                if key not in done:
                    done[key] = lengths_peers[id(row)]()
                per_length = done[key]
                mine = {n: t[f"{row.bench}/{n}"] for n in per_length}
                ours.append(sum(mine.values()))
                theirs.append(sum(per_length.values()))
                for n in per_length:
                    LENGTH_RATIOS.setdefault((row.bench, row.args[0]), {}).setdefault(n, []).append(
                        mine[n] / per_length[n])
                continue
            t = times[(row.program, row.every_core)]
            ours.append(t[row.bench])
            if row.kind == "ref":
                theirs.append(t[row.peer])
            elif row.kind == "peer":
                if row.peer not in done:
                    done[row.peer] = peers[row.peer]()
                theirs.append(done[row.peer])
    for p in peers.values():
        if hasattr(p, "close"):
            p.close()
    return results


def peer_label(row):
    if row.kind == "ref":
        return f"`{row.peer}`, same program"
    if row.kind == "first":
        return "a later run (median of 9), same process"
    if row.kind == "lengths":
        return PEERS[row.peer][0] + " (sum over the lengths)"
    if row.kind == "peer":
        return PEERS[row.peer][0]
    return ""


def print_table(rows, results, rounds, core):
    print(f"Measured {datetime.date.today().isoformat()} by scripts/bench.sh: {rounds} rounds, "
          f"{platform.processor() or platform.machine()}, {os.cpu_count()} cores, "
          f"one-core rows on core {core}; one-minute load average "
          f"{', '.join(f'{x:.1f}' for x in ROUND_LOADS)} as the rounds began, {load()} at the end.")
    print()
    print("| operation | size | Marlock ms (min / median) | peer | peer ms (min / median) "
          "| Marlock / peer (min / median) | goal |")
    print("|---|---|---|---|---|---|---|")
    for row in rows:
        ours, theirs = results[id(row)]
        bench = f"`{row.program}` {row.bench}" if row.kind != "first" else f"`{row.program} {' '.join(row.args)}`"
        line = [f"{row.op} ({bench})", row.size, figure(ours), peer_label(row)]
        if theirs:
            ratios = [a / b for a, b in zip(ours, theirs)]
            line += [figure(theirs), figure(ratios, 2)]
        else:
            line += ["", ""]
        line.append(row.goal)
        print("| " + " | ".join(line) + " |")
    import bench_fft_lengths
    for (bench, which), per_length in LENGTH_RATIOS.items():
        medians = {n: statistics.median(r) for n, r in per_length.items()}
        # The goal of a length: ahead of scipy where its prime factors are
        # at most 7, within 1.5 times elsewhere.
        goal = {n: 1.0 if bench_fft_lengths.largest_prime_factor(n) <= 7 else 1.5 for n in medians}
        missed = sorted((n for n in medians if medians[n] > goal[n]), key=lambda n: -medians[n])
        worst = max(medians, key=medians.get)
        print()
        print(f"{bench}, {which}: median ratio per length at most {medians[worst]:.2f} (length {worst:,}); "
              + (f"past its goal at {len(missed)} of {len(medians)} lengths: "
                 + ", ".join(f"{n:,} {medians[n]:.2f}×" for n in missed) if missed
                 else f"every one of {len(medians)} lengths within its goal") + ".")
    if DRAWN:
        print()
        print("Sizes drawn for the first commands: " + "; ".join(
            f"{op} {traces:,} × {samples:,} {ratio:.2f}×" for op, traces, samples, ratio in DRAWN) + ".")


def settle_peer_heap():
    """The peers' arrays of some MB come from the C library's heap, not from
    fresh mappings: the allocator maps a block anew (and faults in its pages
    on every call) while it is larger than every mapped block freed before,
    so a peer measured alone took up to 2.5x as long as in the whole table.
    One mapped block of 24 MB freed at the start raises that threshold for
    every peer, in any selection of rows and in any order."""
    try:
        import numpy as np
    except ImportError:  # no peer that needs numpy can run either
        return
    block = np.ones(3 << 20)
    del block


def main():
    settle_peer_heap()
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder", help="the folder of the benchmark programs (build/bench)")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--only", default="", help="rows whose operation or program contains this")
    parser.add_argument("--skip", default="", help="leave out the rows whose operation or program contains this")
    parser.add_argument("--core", default="", help="the core the script was pinned to (for the table's note)")
    a = parser.parse_args()
    rows = [r for r in ROWS if a.only.lower() in (r.op + " " + r.program).lower()
            and not (a.skip and a.skip.lower() in (r.op + " " + r.program).lower())]
    if not rows:
        sys.exit(f"no row matches {a.only!r}")
    results = measure(a.folder, rows, a.rounds)
    print_table(rows, results, a.rounds, a.core or ",".join(map(str, sorted(os.sched_getaffinity(0)))))


if __name__ == "__main__":
    main()
