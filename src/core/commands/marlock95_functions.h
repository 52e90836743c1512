#pragma once
// The command-body helper: a view command builds one on its stack, with the
// view, to run one processing, surface-wave, synthetic, downhole or batch
// command on the trace store, and destroys it before returning. It holds no
// data a body works on: bodies read and change the global trace store and
// `parameter` directly, or the arrays their handler passes in. Bodies return
// 1 when the view must be redrawn and 0 when nothing changed.
//
// The class lives in core/commands, beside the transaction and progress
// helpers its bodies use, so that every subsystem may include it. Each
// subsystem declares the bodies it runs in its own section of the class
// body below, or in a members fragment
// (<subsystem>/marlock95_functions_<subsystem>.inc, included in the class
// body, as surfacewave does), and defines them in its own files; a fragment
// holds declarations only and is the one kind of higher-folder file this
// header includes.
#include <string>

class CBpf;
class CFileGroup;
class CHeader;
class CHeaderXY;
class CMamArray;
class CMarlock95View;

class CMarlock95Functions {
 public:
  // The form used by almost every command handler.
  explicit CMarlock95Functions(CMarlock95View* view) : m_pView(view) {}
  // For bodies that never touch the view.
  CMarlock95Functions() = default;
  CMarlock95Functions(const CMarlock95Functions&) = delete;
  CMarlock95Functions& operator=(const CMarlock95Functions&) = delete;

  // ---- Amplitudes (processing/core/amplitude_routines.cpp)
  // pf_max_amplitude[i] = the largest absolute sample of trace i over its
  // own header sample count; f_max_amplitude = the largest of them. Scales
  // are not touched.
  void UpdateMaxAmplitudes();
  // Samples j < i_max_samples of trace i times factors[i]; maxima rebuilt
  // from the new values; every scale 1.0.
  void MultiplyByTraceFactors(const float* factors);
  // Truncation relative to each trace's largest sample value: mode 1 clips
  // samples above percent of it to +-level, any other mode zeroes samples
  // below percent of it. With selectedOnly 1 only selected traces. Returns 1.
  int TruncateTraces(float** rows, CHeader* headers, float percent, int mode, int selectedOnly);
  // The truncation of one trace's first n samples; returns the trace's
  // largest sample value before it.
  static float TruncateSamples(float* x, int n, float percent, int mode);
  // The threshold prompt of the truncation commands ("fThresholdValue",
  // shown without its sign): false after Cancel, or after "Wrong threshhold
  // value !" for a value outside 0 to 100 (the setting is not written).
  static bool AskTruncationPercent(float& percent);
  // Keeps the percent as the next question's default.
  static void KeepTruncationPercent(float percent);

  // ---- Band-pass (processing/filters/bandpass_traces.cpp)
  // Filters the traces in place with the dB-per-octave response or, with
  // cosineTaper 1, the cosine-taper response of the low and high cut; with
  // selectedOnly 1 only traces whose selection flag is 1. The two floats
  // after the headers are not read. Returns 1, 0 when the cosine taper has
  // no pass band ("Wrong filter parameters !"; nothing changed), or -1 after
  // Cancel in the progress window (the caller puts the traces back).
  int BandPassTraces(float** rows, CHeader* headers, float, float, float lowSlope, float highSlope, int cosineTaper,
                     CBpf* bpf, int selectedOnly, float lowCut, float highCut);

  // ---- Fourier analysis (processing/spectral/fourier_bodies.cpp); each returns 1 after
  // a change and 0 after a refusal (message shown, nothing changed).
  int FourierTransformFft();
  int InverseFourierTransformFft();
  int FourierTransformDft();
  int InverseFourierTransformDft();
  int SpectrumDft(int decibels);
  int PhaseSpectrumFft();
  int ExtractSingleFrequency();
  int TimeShiftSpectra(float shiftMs);

  // ---- Spectra (processing/spectral/spectrum_bodies.cpp)
  int PowerSpectrum();
  int SmoothSpectraParzen();
  int DivideSpectra(int bySelectedTrace);
  int SmoothSpectraLogWindow();
  int Integration();
  int WindowedFft();

  // ---- Spectral analyses (processing/spectral/frequency_domain_commands.cpp); each
  // returns 1 when the traces changed, 0 otherwise (refused or cancelled:
  // nothing changed).
  // Octave (oneThird 0) or one-third-octave band maxima of every trace
  // written to OctaveAnalysis.txt / OneThirdOctaveAnalysis.txt in the data
  // folder; the traces are not changed.
  int OctaveAnalysis(int oneThird);
  // The cosine components of the first selected trace, one per trace.
  int FourierDecompose();
  // The coherence of every trace with the first selected trace.
  int Coherence();
  // The magnitude (negated) of the unscaled FFT of every trace's first
  // NextPowerOfTwo(n, 1) / 2 samples, the lowest sixteenth of the bins.
  int OldFftAmplitudeSpectrum();

  // ---- Trace combination (processing/time/trace_combination.cpp)
  // Sorts the traces by receiver position, takes the undo snapshot and
  // returns the RMS of the differences between the first two traces of
  // every position that has more than one (each divided by its largest
  // |sample| with normalize 1; silent traces as they are); 0 without repeats.
  float ComputeRepeatRmse(int normalize);
  // Subtracts the lowest selected trace from every trace (itself included)
  // over the samples both hold. Returns 1, or 0 when no trace is selected.
  int SubtractSelectedTrace();

  // ---- Trace editing and geometry (picking/editing, picking/geometry)
  // Drops the selected traces: the others keep their order, their per-trace
  // values and, as channel number, their 1-based place before the deletion;
  // takes the undo snapshot itself. Returns 1.
  int DeleteSelectedTraces();
  // Traces 0..23 receive the samples and sample counts of traces 23..0 of
  // undo level 1 (the other header fields stay). Returns 1.
  int ReverseSpread24();

  // ---- Correlation and convolution (processing/correlation)
  // Old FFT cross correlation with the first selected trace; 0 when no
  // trace is selected or the traces are too long for the old FFT.
  int CrossCorrelateOldFft();
  // Every trace of every file of the group correlated with (or its
  // coherence taken against) the first selected channel of the file,
  // averaged over the files. Returns the number of files used; 0 when no
  // trace is selected or nothing was read.
  int CrossCorrelateGroup();
  int CoherenceGroup();

  // ---- Time-domain trace operations (processing/time)
  // First differences divided by the sampling interval (s) of all traces or,
  // with selectedOnly 1, of the selected ones. Returns 1.
  int DifferentiateTraces(float** rows, CHeader* headers, int selectedOnly);
  // x[j] = (x[j + 1] - x[j]) / dtSeconds for j < n - 1, x[n - 1] = x[n - 2];
  // nothing changes for n < 2 or without a positive dt.
  static void DifferentiateSamples(float* x, int n, float dtSeconds);
  // "Duration.dat": index, receiver (m), source (m) and signal duration (s)
  // of every trace. Returns the number of lines (-1 when it cannot be made).
  int WriteDurationFile();
  // Tapered time window of samples[0..count-1] (times in the unit of dt):
  // zero before start - frontTaper, rising to start, kept to start + length,
  // falling to start + length + backTaper, zero after. Returns the end index.
  int ApplyTaperWindow(float* samples, float dt, int count, float start, float length, float frontTaper,
                       float backTaper);
  // Cosine-taper band-pass of the count traces. Returns 1; 0 when the cuts
  // leave no pass band.
  int BandPassCosineTaper(int count, float** rows, CHeader* headers, float lowCut, float highCut);
  // Shifts the count traces of rows so that row refIndex lines up with row
  // refIndex of the reference (peak of the circular correlation of n
  // samples). Returns 1.
  int AlignTracesByCorrelation(int count, int refIndex, int n, float** reference, float** rows);
  // ---- Synthetic records (modelling/synthetics/). A generator replaces the
  // current traces after an undo snapshot; each returns 1 when it made new
  // traces and 0 after Cancel or a refused input (nothing changed).
  // model: 0 diffraction, 1 VSP, 2 dipping reflector, 3 horizontal 2 layers.
  int MakeShotGather(int model);
  int MakeZeroOffsetDiffractions();
  // desiredMigration 0: the zero-offset section of the dipping reflectors;
  // 1: the image its migration should give.
  int MakeDippingReflectorSection(int desiredMigration);
  int MakeComplexStructureSection();
  int MakeImpulseSection();
  int MakeBackgroundNoiseModel();
  int MakeThinLayerModel();
  int MakeDeghostModel();
  int GenerateInTimeDomain();
  int GenerateInFrequencyDomain();
  int GenerateInFkDomain();
  int MakeDeconvolutionModel();
  int MakeHumNoiseModel();
  int MakeDispersiveSurfaceWave();
  int MakeMicrotremorArrayData();
  int MakeDeltaTracesFromTraveltimes();
  // The noise commands: dialog, then the routines below.
  int AddRandomNoiseInTimeDomain();
  int AddRandomNoiseInFrequencyDomain();
  // oldVariant 0: "Random noise with correlation functions"; 1: its older form.
  int MakeCorrelatedNoise(int oldVariant);
  // Uniform noise on the traces in memory (parameter's trace and sample
  // counts): mode 1 replaces every sample by u - 0.5; any other mode adds
  // s (u - 0.5) with s = levelPercent / 100 x the overall maximum x 2.
  void AddNoiseTimeDomain(int mode, float levelPercent);
  // The same on the bins j < samples / 2 of complex spectra (real parts in
  // the current rows, imaginary parts in the stacking rows) whose frequency
  // j df lies strictly between fLow and fHigh.
  void AddNoiseFrequencyDomain(int mode, float levelPercent, float fLow, float fHigh, float df);
  // Gaussian white noise of standard deviation sigma (Box-Muller pairs):
  // mode 1 replaces the samples, any other mode adds to them.
  void MakeGaussianNoise(int mode, float sigma);

#include "surfacewave/marlock95_functions_surfacewave.inc"

  // ---- Each-file processing of the file group (batch/group/)
  // Every file of the group read, processed, written beside it as SEG-2
  // under the operation's tag ("Diff_", "Trun_", "CC_", "GPS_" before the
  // name, the next free name when that one is taken) and its record
  // switched to the new file, all at the end through the output gate; a
  // file that cannot be read keeps its record and is listed at the end.
  // Each returns the number of files processed (0 after Cancel of a
  // question); a Cancel in the progress window, or a file that cannot be
  // written, writes nothing, changes no record and sets
  // m_bEachFileCancelled. The traces in memory are not touched.
  int DifferentiateGroupFiles(CMarlock95View* view, CFileGroup& group);
  int TruncateGroupFiles(CMarlock95View* view, CFileGroup& group, int mode);
  // Each file's traces correlated with the trace of channel pilotChannel
  // of that file (a file without it is passed over).
  int CrossCorrelateGroupFiles(CMarlock95View* view, CFileGroup& group, int pilotChannel);
  int BandPassGroupFiles(CMarlock95View* view, CFileGroup& group, float lowCut, float highCut, float lowSlope,
                         float highSlope);
  // Every file as a text-column table "<name>.asc"; the number converted.
  int ConvertGroupFilesToText(CFileGroup& group);
  // Channels 1 to 24 of every source gather of the trace table reversed
  // (the positions stay); the traces in memory hold the last gather. Returns 1.
  int ReverseSpread24InGroup(CFileGroup& group);

  CMarlock95View* m_pView = nullptr;
  std::string m_strText;
  int m_bEachFileCancelled = 0;
};
