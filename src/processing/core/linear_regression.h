#pragma once
// Least-squares straight line y = a + b x through n points, in single
// precision. Returns the slope b and stores the intercept a. With fewer
// than one point, or all x equal, the slope is 0 and the intercept the mean
// of y (0 without points).
float LinearRegression(int n, const float* x, const float* y, float* intercept);
