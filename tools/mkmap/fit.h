// Least-squares fit of one bilinear group k0 + k1*u + k2*v + k3*u*v, the
// form of the viewer's conversion coefficients.
#pragma once
#include <array>
#include <vector>

// Fits f ~ k0 + k1*u + k2*v + k3*u*v over the samples (u[n], v[n], f[n]).
// The columns are scaled and orthogonalised one after the other (modified
// Gram-Schmidt), which keeps the fit sound where u*v is large beside 1.
// Needs at least four samples that are not all on one line.
std::array<double, 4> fit_bilinear(const std::vector<double>& u, const std::vector<double>& v,
                                   const std::vector<double>& f);
