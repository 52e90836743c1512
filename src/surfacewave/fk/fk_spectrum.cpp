/*
 * Estimates the phase velocity and direction of waves crossing a receiver array, frequency by
 * frequency. Traces become spectra, trace pairs become normalised cross-spectra, and beam forming
 * steers these over a square wavenumber grid whose strongest admissible cell gives the result. A
 * record passes through this chain once, while a file list adds the grids of its files into one
 * power array before peaks are picked. The 2-D steps share flat array layouts in which frequency
 * index j stands for (j + 1) df, so layout and offset must change in all of them together. A
 * separate 1-D path scans a fixed set of velocities along a line and writes a table.
 */
#include "surfacewave/fk/fk_spectrum.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/header.h"
#include "core/parallel/parallel_for.h"
#include "core/store/trace_store.h"
#include "core/group/file_group.h"
#include "platform/paths.h"
#include "platform/files/safe_file.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "processing/spectral/spectral_toolbox.h"
#include "surfacewave/passive_common.h"
#include "core/result_file.h"

namespace fk_spectrum_detail {

constexpr float kTwoPi = 6.2831855f;
constexpr float kPiF = 3.1415927f;
// Bounds the memory of a 2-D run, since the power array holds nf m m floats: at 100 wavenumbers m
// is 201, so 1000 frequencies take about 40 million floats.
constexpr int kMostFrequencies = 1000;
constexpr const char* kDispersionHeading =
    "Frequency(Hz) Phase-velocity(m/s) Direction(degree) qMax ConcentrationIndex AverageDirection(degree)\n";

// Frequency varies fastest, then the second trace, then the first. With R = 3 and nf = 10, the
// pair (1, 2) at j = 4 lies at (1 * 3 + 2) * 10 + 4 = 54.
std::size_t CubeIndex(int k, int l, int j, int R, int nf) {
  return (static_cast<std::size_t>(k) * static_cast<std::size_t>(R) + static_cast<std::size_t>(l)) *
             static_cast<std::size_t>(nf) +
         static_cast<std::size_t>(j);
}

// Spectra of the first R traces (nfft points), as float pairs.
void TraceSpectra(int R, int samples, int nfft, float** rows, std::vector<float>& re, std::vector<float>& im) {
  re.assign(static_cast<std::size_t>(R) * static_cast<std::size_t>(nfft), 0.0f);
  im.assign(re.size(), 0.0f);
  // Each worker has its own double buffers and writes only the rows of its own traces, so no
  // locking is needed.
  ParallelFor(R, 1, [&](int begin, int end) {
    std::vector<double> xr(static_cast<std::size_t>(nfft)), xi(xr.size());
    for (int k = begin; k < end; ++k) {
      // The clamp matters for a file list, where nfft comes from the first file: a longer later
      // file is cut to nfft samples.
      TraceToComplex(k, std::clamp(samples, 0, nfft), nfft, rows, xr.data(), xi.data());
      Fft(xr.data(), xi.data(), nfft, 0, 0);
      for (int j = 0; j < nfft; ++j) {
        re[static_cast<std::size_t>(k) * nfft + j] = static_cast<float>(xr[static_cast<std::size_t>(j)]);
        im[static_cast<std::size_t>(k) * nfft + j] = static_cast<float>(xi[static_cast<std::size_t>(j)]);
      }
    }
  });
}

// conj(a) b / sqrt(|a|^2 |b|^2) in single precision; 0 when either is silent.
void NormalisedPair(float ar, float ai, float br, float bi, float& outRe, float& outIm) {
  // Dividing by both amplitudes leaves only the phase difference, so a loud trace counts no more
  // than a quiet one. For a = (1, 0) and b = (0, 2), m is 2 and the result is (0, 1), a lead of 90
  // degrees.
  const float m = std::sqrt((ar * ar + ai * ai) * (br * br + bi * bi));
  // Written as a negated test so that a NaN amplitude also gives 0 instead of spreading into the
  // sums.
  if (!(m > 0.0f)) {
    outRe = outIm = 0.0f;
    return;
  }
  outRe = (ar * br + ai * bi) / m;
  outIm = (ar * bi - ai * br) / m;
}

void PutInt32(std::FILE* fp, std::int32_t v) {
  const std::uint32_t u = static_cast<std::uint32_t>(v);
  // Lowest byte first, whatever the byte order of the machine: 1 is written as 1, 0, 0, 0.
  const unsigned char b[4] = {static_cast<unsigned char>(u), static_cast<unsigned char>(u >> 8),
                              static_cast<unsigned char>(u >> 16), static_cast<unsigned char>(u >> 24)};
  std::fwrite(b, 1, 4, fp);
}

void PutFloat32(std::FILE* fp, float v) {
  std::uint32_t u = 0;
  // Copies the bit pattern; a cast would convert the value and lose its fraction.
  std::memcpy(&u, &v, 4);
  PutInt32(fp, static_cast<std::int32_t>(u));
}

}  // namespace fk_spectrum_detail

// With nfft 1024 and 10000 us sampling, dt is 10 ms and df is 1000 / 10240 = 0.0977 Hz; a maximum
// of 10 Hz then gives 102 frequencies. A sampling of 0 or less gives df 0 and no frequencies.
CFkSpectrum::Grid CFkSpectrum::FrequencyGrid(int samples, float samplingUs, float maxFrequency) {
  Grid g;
  g.nfft = NextPowerOfTwo(std::max(samples, 1), 1);
  const float dtMs = samplingUs / 1000.0f;
  g.df = dtMs > 0.0f ? 1000.0f / (static_cast<float>(g.nfft) * dtMs) : 0.0f;
  g.nf = g.df > 0.0f ? std::clamp(static_cast<int>(maxFrequency / g.df), 0, fk_spectrum_detail::kMostFrequencies) : 0;
  return g;
}

// The lean option raises the minimum towards low frequencies: with cmin 100 it is 150 at 1 Hz and
// 600 at 0.1 Hz, and below that the limit of 1000 takes over. The frequency must be above 0.
// BeamForm and PickPeaks must both use this value, or a cell would be read back as another
// wavenumber.
float CFkSpectrum::MinimumVelocity(float frequency, float cmin) const {
  if (m_bLeanMinimum != 1) return cmin;
  return std::min(cmin + cmin / frequency * 0.5f, 1000.0f);
}

void CFkSpectrum::ComputeCrossSpectra(CMarlock95View* view, int R, int samples, int nfft, int nf, float** rows,
                                      std::vector<float>& re, std::vector<float>& im) {
  using namespace fk_spectrum_detail;
  std::vector<float> xr, xi;
  TraceSpectra(R, samples, nfft, rows, xr, xi);
  DrawViewText(view, 60, -60, "Cross spectrum : FFT hase been finished!");
  // Assign clears what the previous file left, so the same vectors can be passed in for each file.
  re.assign(static_cast<std::size_t>(R) * R * static_cast<std::size_t>(std::max(nf, 0)), 0.0f);
  im.assign(re.size(), 0.0f);
  ParallelFor(R, 1, [&](int begin, int end) {
    for (int k = begin; k < end; ++k)
      for (int l = 0; l < R; ++l)
        for (int j = 0; j < nf; ++j) {
          // The + 1 skips the zero-frequency bin, which carries no travelling wave: j = 0 is the
          // bin at df.
          const std::size_t a = static_cast<std::size_t>(k) * nfft + static_cast<std::size_t>(j + 1);
          const std::size_t b = static_cast<std::size_t>(l) * nfft + static_cast<std::size_t>(j + 1);
          NormalisedPair(xr[a], xi[a], xr[b], xi[b], re[CubeIndex(k, l, j, R, nf)], im[CubeIndex(k, l, j, R, nf)]);
        }
  });
  DrawViewText(view, 60, -60, "Cross spectrum has been calculated!");
}

// Adds to power rather than replacing it, which is how the files of a list are stacked. A caller
// that wants a single record's grid must pass an empty or zeroed vector.
void CFkSpectrum::BeamForm(CMarlock95View* view, int R, int nf, float df, float cmin, int nWaveNumber,
                           const std::vector<float>& re, const std::vector<float>& im, const CFkGeometry& geometry,
                           std::vector<float>& power) {
  using namespace fk_spectrum_detail;
  // An odd width puts wavenumber zero in the middle: nWaveNumber 10 gives 21 cells per axis, with
  // index 10 at the centre and the ends at -kmax and +kmax.
  const int m = 2 * nWaveNumber + 1;
  const std::size_t cells = static_cast<std::size_t>(m) * static_cast<std::size_t>(m);
  // Grows the array only when it is too small and keeps what it holds, so sums from earlier files
  // survive.
  if (power.size() < cells * static_cast<std::size_t>(std::max(nf, 0))) power.resize(cells * static_cast<std::size_t>(nf), 0.0f);
  DrawViewText(view, 60, -60, platform::Format("Beam forming for frequncy index = %d/%d  ", 0, nf));
  ParallelFor(nf, 1, [&](int begin, int end) {
    std::vector<double> grid(cells), exRe(static_cast<std::size_t>(m)), exIm(exRe.size()), eyRe(exRe.size()),
        eyIm(exRe.size());
    for (int j = begin; j < end; ++j) {
      const float f = static_cast<float>(j + 1) * df;
      // The slowest wave has the largest wavenumber, so the minimum velocity sets the grid's edge.
      // At 5 Hz and 100 m/s kmax is about 0.314 rad/m. The grid therefore widens with frequency,
      // and a cell index means another wavenumber at each j.
      const float kmax = kTwoPi * f / MinimumVelocity(f, cmin);
      const float dk = kmax / static_cast<float>(nWaveNumber);
      std::fill(grid.begin(), grid.end(), 0.0);
      // Pairs with l > k are enough: swapping the traces conjugates the cross-spectrum and
      // reverses the offset, which gives the same real part. The left out k = l terms would raise
      // each cell equally and not move the peak.
      for (int k = 0; k < R; ++k)
        for (int l = k + 1; l < R; ++l) {
          const double sr = re[CubeIndex(k, l, j, R, nf)], si = im[CubeIndex(k, l, j, R, nf)];
          if (sr == 0.0 && si == 0.0) continue;
          const double dx = geometry.x[static_cast<std::size_t>(k)] - geometry.x[static_cast<std::size_t>(l)];
          const double dy = geometry.y[static_cast<std::size_t>(k)] - geometry.y[static_cast<std::size_t>(l)];
          // The steering factor splits into an x and a y part, so sines and cosines are needed for
          // 2m values instead of m * m: 202 instead of 10201 at m = 101.
          for (int a = 0; a < m; ++a) {
            const double kxy = static_cast<double>(static_cast<float>(a) * dk - kmax);
            exRe[static_cast<std::size_t>(a)] = std::cos(-dx * kxy);
            exIm[static_cast<std::size_t>(a)] = std::sin(-dx * kxy);
            eyRe[static_cast<std::size_t>(a)] = std::cos(-dy * kxy);
            eyIm[static_cast<std::size_t>(a)] = std::sin(-dy * kxy);
          }
          for (int a = 0; a < m; ++a) {
            // S e^(i phi) = S ex ey, phi = -(dx kx + dy ky).
            const double tr = sr * exRe[static_cast<std::size_t>(a)] - si * exIm[static_cast<std::size_t>(a)];
            const double ti = sr * exIm[static_cast<std::size_t>(a)] + si * exRe[static_cast<std::size_t>(a)];
            double* row = grid.data() + static_cast<std::size_t>(a) * m;
            // Only the real part is summed, because the imaginary parts of a pair and its mirror
            // cancel.
            for (int b = 0; b < m; ++b) row[b] += tr * eyRe[static_cast<std::size_t>(b)] - ti * eyIm[static_cast<std::size_t>(b)];
          }
        }
      float* out = power.data() + static_cast<std::size_t>(j) * cells;
      for (std::size_t c = 0; c < cells; ++c) out[c] += static_cast<float>(grid[c]);
    }
  });
  DrawViewText(view, 60, -60, platform::Format("Beam forming for frequncy index = %d/%d  ", nf, nf));
}

// Reads the grids with the same m, kmax and dk as BeamForm, so nf, df, cmin and nWaveNumber must
// be those the power was made with. Both fp and rings may be null; the peaks are picked all the
// same.
void CFkSpectrum::PickPeaks(int nf, float df, float cmin, int nWaveNumber, float minWavelength,
                            std::vector<CFkPeak>& peaks, const std::vector<float>& power, std::FILE* fp,
                            std::vector<float>& frequencies, std::vector<float>& velocities,
                            std::vector<CFkRing>* rings) {
  using namespace fk_spectrum_detail;
  const int m = 2 * nWaveNumber + 1;
  const std::size_t cells = static_cast<std::size_t>(m) * static_cast<std::size_t>(m);
  peaks.assign(static_cast<std::size_t>(std::max(nf, 0)), CFkPeak());
  frequencies.assign(peaks.size(), 0.0f);
  velocities.assign(peaks.size(), 0.0f);
  if (rings) rings->assign(peaks.size(), CFkRing());
  for (int j = 0; j < nf; ++j) {
    const float f = static_cast<float>(j + 1) * df;
    const float kmax = kTwoPi * f / MinimumVelocity(f, cmin);
    const float dk = kmax / static_cast<float>(nWaveNumber);
    const float* grid = power.data() + static_cast<std::size_t>(j) * cells;
    CFkPeak& peak = peaks[static_cast<std::size_t>(j)];
    peak.frequency = f;
    peak.kmax = kmax;
    float qMax = 0.0f;
    for (int a = 0; a < m; ++a)
      for (int b = 0; b < m; ++b) {
        const float kx = static_cast<float>(a) * dk - kmax, ky = static_cast<float>(b) * dk - kmax;
        const float k = std::sqrt(kx * kx + ky * ky);
        // A cell with k = 0 has no finite velocity; it gets 0 and so fails the wavelength test
        // below.
        const float v = k > 0.0f ? kTwoPi * f / k : 0.0f;
        const float p = grid[static_cast<std::size_t>(a) * m + static_cast<std::size_t>(b)];
        // v / f is the wavelength: 200 m/s at 10 Hz is 20 m and is passed over when the limit is
        // 25 m. As qMax starts at 0 only positive power can win, and of equal cells the first is
        // kept.
        if (!(v / f > minWavelength) || !(p > qMax)) continue;
        qMax = p;
        peak.velocity = v;
        peak.kx = kx;
        peak.ky = ky;
        peak.direction = std::atan2(ky, kx) * 180.0f / kPiF;
      }
    // Ring of the peak's wavenumber, every 2 degrees.
    CFkRing ring;
    if (peak.velocity > 0.0f) {
      const float k = kTwoPi * f / peak.velocity;
      for (int t = 0; t < 180; ++t) {
        const float theta = 2.0f * static_cast<float>(t) / 180.0f * kPiF;
        // Inverts kx = a dk - kmax and cuts down to a cell. With kmax 1, dk 0.1 and k 0.5, theta =
        // 60 degrees gives 12.5, so a = 12, and 14.3, so b = 14.
        const int a = static_cast<int>((kmax + k * std::cos(theta)) / dk);
        const int b = static_cast<int>((kmax + k * std::sin(theta)) / dk);
        // A peak in a corner of the square can have k up to about 1.41 kmax, and its ring then
        // leaves the grid in places.
        if (a < 0 || a >= m || b < 0 || b >= m) continue;
        const float p = grid[static_cast<std::size_t>(a) * m + static_cast<std::size_t>(b)];
        if (!(p > 0.0f)) continue;
        // Summing as vectors keeps the average right across the 360 degree wrap: equal power at
        // 350 and 10 degrees averages to 0, not 180. The length of the sum over the total power is
        // the concentration: 1 for a single direction, 0.71 for equal power at 0 and 90 degrees,
        // near 0 for an even spread.
        ring.sumCos += p * std::cos(theta);
        ring.sumSin += p * std::sin(theta);
        ring.sumAbs += std::fabs(p);
      }
      if (ring.sumAbs > 0.0f)
        ring.concentration = std::sqrt(ring.sumCos * ring.sumCos + ring.sumSin * ring.sumSin) / ring.sumAbs;
      // Directions are atan2(north component, east component), as the peak's.
      ring.averageDirection = std::atan2(ring.sumSin, ring.sumCos) * 180.0f / kPiF;
    }
    if (rings) (*rings)[static_cast<std::size_t>(j)] = ring;
    // The first six values follow kDispersionHeading; the three sums after the colon have no
    // heading.
    if (fp)
      std::fprintf(fp, "%f %f %f %f %f %f : %f %f %f \n", static_cast<double>(f), static_cast<double>(peak.velocity),
                   static_cast<double>(peak.direction), static_cast<double>(qMax),
                   static_cast<double>(ring.concentration), static_cast<double>(ring.averageDirection),
                   static_cast<double>(ring.sumAbs), static_cast<double>(ring.sumCos), static_cast<double>(ring.sumSin));
    // An entry is stored for each frequency, with or without an accepted peak, so index j stays
    // the same in all outputs.
    frequencies[static_cast<std::size_t>(j)] = f;
    velocities[static_cast<std::size_t>(j)] = peak.velocity;
  }
}

// The layout is positional: four integers, two floats, the nf grids of m * m powers, then six
// floats per peak. For nf = 100 and m = 21 that is 44100 powers and 600 peak values of 4 bytes
// each. Returns false when the file cannot be opened or a write failed.
bool CFkSpectrum::WriteSpectrumFile(const std::string& folder, int m, int nf, const std::vector<float>& power,
                                    const std::vector<CFkPeak>& peaks) {
  using namespace fk_spectrum_detail;
  // The 2-D display program reads it by this name: it replaces the one of
  // the last analysis, never a file of the list.
  CResultFile fp(folder, "fkspectrum2d.dat", "w", CResultFile::Kind::Exchange);
  if (!fp) return false;
  PutInt32(fp.get(), 1);
  PutInt32(fp.get(), nf);
  PutInt32(fp.get(), m);
  PutInt32(fp.get(), m);
  PutFloat32(fp.get(), 1.0f);
  PutFloat32(fp.get(), 1.0f);
  for (std::size_t c = 0; c < static_cast<std::size_t>(nf) * m * m && c < power.size(); ++c) PutFloat32(fp.get(), power[c]);
  for (int j = 0; j < nf && j < static_cast<int>(peaks.size()); ++j) {
    const CFkPeak& p = peaks[static_cast<std::size_t>(j)];
    for (float v : {p.frequency, p.velocity, p.direction, p.kmax, p.kx, p.ky}) PutFloat32(fp.get(), v);
  }
  return std::ferror(fp.get()) == 0;
}

void CFkSpectrum::Spectrum1D(CMarlock95View* view, int count, float** rows, const CHeader* headers,
                             const std::string& folder) {
  using namespace fk_spectrum_detail;
  if (count < 1) return;
  // The maximum frequency of 0 makes g.nf 0; only nfft and df are used here.
  const Grid g = FrequencyGrid(headers[0].i_samples, headers[0].f_sampling, 0.0f);
  // A quarter of the transform reaches half the Nyquist frequency: 256 bins for nfft 1024.
  const int nfreq = g.nfft / 4;
  std::vector<float> xr, xi;
  TraceSpectra(count, headers[0].i_samples, g.nfft, rows, xr, xi);
  std::vector<float> x(static_cast<std::size_t>(count));
  for (int r = 0; r < count; ++r) x[static_cast<std::size_t>(r)] = CmToMetres(headers[r].i_receiver);
  constexpr int kVelocities = 20;
  std::vector<float> power(static_cast<std::size_t>(nfreq) * kVelocities, 0.0f);
  ParallelFor(nfreq, 8, [&](int begin, int end) {
    for (int i = begin; i < end; ++i) {
      // Unlike in the 2-D analysis, index i is the bin itself, so the first row is zero frequency.
      const float f = static_cast<float>(i) * g.df;
      for (int v = 0; v < kVelocities; ++v) {
        // The trial velocities run from 10 to 200 m/s in steps of 10, matching the column heads
        // written below.
        const float k = kTwoPi * f / (10.0f * static_cast<float>(v + 1));
        double p = 0.0;
        // All ordered pairs are summed, each trace with itself included, so a wave that fits the
        // trial velocity perfectly reaches count * count: 576 for 24 live traces.
        for (int r = 0; r < count; ++r)
          for (int j = 0; j < count; ++j) {
            float sr = 0.0f, si = 0.0f;
            const std::size_t a = static_cast<std::size_t>(r) * g.nfft + i, b = static_cast<std::size_t>(j) * g.nfft + i;
            NormalisedPair(xr[a], xi[a], xr[b], xi[b], sr, si);
            const float phi = -k * (x[static_cast<std::size_t>(r)] - x[static_cast<std::size_t>(j)]);
            p += sr * std::cos(phi) - si * std::sin(phi);
          }
        power[static_cast<std::size_t>(i) * kVelocities + v] = static_cast<float>(p);
      }
    }
  });
  CResultFile fp(folder, "fk1d.txt", "w");  // never over a file that is there
  if (fp) {
    std::fprintf(fp.get(), " frequency ");
    for (int v = 0; v < kVelocities; ++v) std::fprintf(fp.get(), " %f ", 10.0 * (v + 1));
    std::fprintf(fp.get(), "\n");
    for (int i = 0; i < nfreq; ++i) {
      std::fprintf(fp.get(), " %f ", static_cast<double>(static_cast<float>(i) * g.df));
      for (int v = 0; v < kVelocities; ++v)
        std::fprintf(fp.get(), " %f ", static_cast<double>(power[static_cast<std::size_t>(i) * kVelocities + v]));
      std::fprintf(fp.get(), "\n");
    }
  }
  DrawViewText(view, 10, -10, "");
  platform::AfxMessageBox("FK Spectrum was calculated !");
}

int CFkSpectrum::AnalyseRecord(CMarlock95View* view, int R, float minWavelength, float** rows, const CHeader* headers,
                               const CFkGeometry& geometry, int nWaveNumber, float maxFrequency, float cmin) {
  using namespace fk_spectrum_detail;
  const Grid g = FrequencyGrid(headers[0].i_samples, headers[0].f_sampling, maxFrequency);
  std::vector<float> re, im, power;
  ComputeCrossSpectra(view, R, headers[0].i_samples, g.nfft, g.nf, rows, re, im);
  // The power vector is still empty here, so BeamForm creates it zeroed and the grid holds this
  // record alone.
  BeamForm(view, R, g.nf, g.df, cmin, nWaveNumber, re, im, geometry, power);
  std::vector<CFkPeak> peaks;
  std::vector<float> frequencies, velocities;
  CResultFile fp(SurfaceWaveDataFolder(), "fk2d_dispersion.txt", "w");
  if (fp) {
    std::fprintf(fp.get(), "Minimum wave-length = %f\n", static_cast<double>(minWavelength));
    std::fprintf(fp.get(), "%s", kDispersionHeading);
  }
  PickPeaks(g.nf, g.df, cmin, nWaveNumber, minWavelength, peaks, power, fp.get(), frequencies, velocities);
  // Closed before the message box, so the table is complete on disk while the message waits.
  fp.Close();
  platform::AfxMessageBox(platform::Format("FK Spectrum was calculated ! Number of FK domain = %d", g.nf));
  WriteSpectrumFile(SurfaceWaveDataFolder(), 2 * nWaveNumber + 1, g.nf, power, peaks);
  return 1;
}

// Returns 0, before any frequency is set, when the list is empty, the work rows cannot be
// allocated or the first file gives no traces. The caller's frequencies and velocities are filled
// at the end from the summed grids.
int CFkSpectrum::AnalyseFileList(CMarlock95View* view, const CFkGeometry& geometry, int R,
                                 float minWavelength, int nWaveNumber, float maxFrequency, float cmin, int* nf,
                                 std::vector<float>& frequencies, std::vector<float>& velocities) {
  using namespace fk_spectrum_detail;
  CTraceStore& s = g_TraceStore;
  std::vector<CHeader> headers(static_cast<std::size_t>(std::max(s.nMaxTraces, 1)));
  CWorkRows rows;
  if (g_FileGroup.nFiles < 1 || !rows.Allocate(s.nMaxTraces, s.nMaxSamples)) return 0;
  const std::string folder = SurfaceWaveDataFolder();
  CResultFile txt(folder, "fk2d_dispersion_multi_files.txt", "w");  // never over a file that is there
  CResultFile rst(folder, "fk2d_dispersion_multi_files.rst", "w");
  // The first file is read here only to fix nfft, df and nf for the whole run; the loop reads it
  // again for its data. The files must share its sampling interval, since their grids are added
  // index by index.
  if (g_FileGroup.ReadGroupFile(rows.Rows(), headers.data(), 0) < 1) return 0;
  const Grid g = FrequencyGrid(headers[0].i_samples, headers[0].f_sampling, maxFrequency);
  *nf = g.nf;
  platform::AfxMessageBox(platform::Format("Max frequency = %f Number of frequency = %d Number of wavenumber = %d",
                                           static_cast<double>(maxFrequency), g.nf, nWaveNumber));
  const int m = 2 * nWaveNumber + 1;
  // Sized and zeroed once, before the loop, because each file's beam is added to it.
  std::vector<float> power(static_cast<std::size_t>(g.nf) * m * m, 0.0f), re, im;
  DrawViewText(view, 10, -10, "Memory allocation has been fnished.");
  for (int f = 0; f < g_FileGroup.nFiles; ++f) {
    DrawViewText(view, 10, -10, platform::Format("FK2D file index = %d/%d", f, g_FileGroup.nFiles));
    // A file with fewer traces than the array's receivers cannot be steered.
    if (g_FileGroup.ReadGroupFile(rows.Rows(), headers.data(), f) < R) continue;
    DrawViewText(view, 60, -60,
                 platform::Format("Cross spectrum : Memory allocation hase been finished! %d %d %d", R,
                                  headers[0].i_samples, g.nfft));
    // Each file's pairs are normalised before they are added, so a file with strong amplitudes
    // weighs no more than a quiet one.
    ComputeCrossSpectra(view, R, headers[0].i_samples, g.nfft, g.nf, rows.Rows(), re, im);
    BeamForm(view, R, g.nf, g.df, cmin, nWaveNumber, re, im, geometry, power);
  }
  DrawViewText(view, 10, -10, "Beam forming has been fnished.");
  if (txt) std::fprintf(txt.get(), "%s", kDispersionHeading);
  std::vector<CFkPeak> peaks;
  PickPeaks(g.nf, g.df, cmin, nWaveNumber, minWavelength, peaks, power, txt.get(), frequencies, velocities);
  DrawViewText(view, 10, -10, "Picking phase velocity has been fnished.");
  txt.Close();  // the message names the file it went to
  platform::AfxMessageBox(platform::Format(
      "FK Spectrum was calculated ! Number of FK domain = %d \n\nDispersion curve was saved into %s", g.nf,
      platform::FileNameOf(txt.Path()).c_str()));
  WriteSpectrumFile(folder, m, g.nf, power, peaks);
  if (rst) {
    // The count comes first, then one line per frequency with the velocity ahead of the frequency,
    // the reverse of the text table's order.
    std::fprintf(rst.get(), "%d\n", g.nf);
    for (int j = 0; j < g.nf; ++j)
      std::fprintf(rst.get(), "%f %f %f %f\n", static_cast<double>(velocities[static_cast<std::size_t>(j)]), 0.0,
                   static_cast<double>(frequencies[static_cast<std::size_t>(j)]), 1.0);
  }
  return 1;
}

// The edit limits protect the analysis: at least one wavenumber keeps dk = kmax / nWaveNumber
// defined, and a minimum velocity above 0 keeps kmax finite. A maximum frequency of 0 is accepted
// and yields no frequencies.
CDlgFKSpectrum::CDlgFKSpectrum() : CDialog(IDD, "FK spectrum") {
  using platform::ControlKind;
  BindEdit(IDC_MAX_FREQUENCY, "Maximum frequency = ", m_fMaxFrequency, 0.0f, 100000.0f);
  BindEdit(IDC_WAVE_NUMBERS, "Number of wave-number = ", m_nWaveNumber, 1, 100);
  BindEdit(IDC_MIN_VELOCITY, "Minimum phase-velocity = ", m_fMinVelocity, 0.001f, 1000000.0f);
  BindCheck(IDC_LEAN, "Lean minimum phase-velocity", m_bLean);
  AddControl(platform::IDOK, ControlKind::Button, "OK");
  AddControl(platform::IDCANCEL, ControlKind::Button, "Cancel");
}
