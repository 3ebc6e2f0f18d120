// Bilinear least squares by modified Gram-Schmidt on scaled columns.
#include "mkmap/fit.h"

#include <cmath>
#include <cstddef>

std::array<double, 4> fit_bilinear(const std::vector<double>& u, const std::vector<double>& v,
                                   const std::vector<double>& f) {
  const std::size_t n = f.size();
  std::vector<double> q[4];
  for (auto& column : q) column.resize(n);
  for (std::size_t s = 0; s < n; ++s) {
    q[0][s] = 1.0;
    q[1][s] = u[s];
    q[2][s] = v[s];
    q[3][s] = u[s] * v[s];
  }
  // Scale every column to a largest magnitude of 1; undone at the end.
  double scale[4];
  for (int j = 0; j < 4; ++j) {
    double largest = 0;
    for (double value : q[j]) largest = std::fmax(largest, std::fabs(value));
    scale[j] = largest > 0 ? largest : 1.0;
    for (double& value : q[j]) value /= scale[j];
  }

  // A = Q R with orthonormal Q; the right-hand side is projected along.
  double r[4][4] = {};
  double qtb[4] = {};
  std::vector<double> b = f;
  for (int j = 0; j < 4; ++j) {
    for (int i = 0; i < j; ++i) {
      double dot = 0;
      for (std::size_t s = 0; s < n; ++s) dot += q[i][s] * q[j][s];
      r[i][j] = dot;
      for (std::size_t s = 0; s < n; ++s) q[j][s] -= dot * q[i][s];
    }
    double norm = 0;
    for (double value : q[j]) norm += value * value;
    norm = std::sqrt(norm);
    r[j][j] = norm;
    if (norm > 0)
      for (double& value : q[j]) value /= norm;
    double dot = 0;
    for (std::size_t s = 0; s < n; ++s) dot += q[j][s] * b[s];
    qtb[j] = dot;
    for (std::size_t s = 0; s < n; ++s) b[s] -= dot * q[j][s];
  }

  // Back substitution; a column with no independent part gets 0.
  std::array<double, 4> k{};
  for (int j = 3; j >= 0; --j) {
    double sum = qtb[j];
    for (int i = j + 1; i < 4; ++i) sum -= r[j][i] * k[static_cast<std::size_t>(i)];
    k[static_cast<std::size_t>(j)] = r[j][j] > 1e-12 * r[0][0] ? sum / r[j][j] : 0.0;
  }
  for (int j = 0; j < 4; ++j) k[static_cast<std::size_t>(j)] /= scale[j];
  return k;
}
