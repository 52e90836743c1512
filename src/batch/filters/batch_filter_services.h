#pragma once
// What the batch object offers the processing commands that come before it
// (filled by batch, filters/batch_filters.cpp): the band-pass and
// instantaneous-AGC batches over the files the user chooses, each run by a
// batch object of its own. Buffers of maxTraces x maxSamples; dc is the
// view's canvas for the progress text (may be null). Each returns the trace
// count of the last file written.
namespace platform {
class Canvas;
}

int BatchBandPassChosenFiles(int maxTraces, int maxSamples, platform::Canvas* dc);
int BatchInstantaneousAgcChosenFiles(int maxTraces, int maxSamples, platform::Canvas* dc, float windowMs,
                                     int normalize, float criticalGainDb);
