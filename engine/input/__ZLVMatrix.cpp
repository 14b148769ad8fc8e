/*
 * Implements the dense matrix arithmetic on one flat row-by-row vector. Operations that produce a
 * matrix build a fresh one and leave their operands untouched, and shape checks run before any
 * element is combined, so a mismatch throws with nothing changed. The determinant works on the
 * original elements through a list of chosen columns, and copies minors only for large sizes. The
 * inverse asks the determinant first, then uses a closed form or row elimination on private
 * copies.
 */
#include "engine/input/__ZLVMatrix.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace {

constexpr const char* kDimensionsMustAgree = "Matrix dimensions must agree.";
constexpr const char* kInnerDimensionsMustAgree = "Matrix inner dimensions must agree.";
constexpr const char* kMustBeSquare = "Matrix must be square.";
constexpr const char* kDeterminantIsZero = "Determinant of matrix is zero.";
constexpr const char* kElementCountMismatch = "Matrix dimensions do not match the given number of elements";

size_t elementCount(int rows, int columns) {
    // A negative size is a caller error; it yields an empty matrix rather than a huge allocation.
    if (rows <= 0 || columns <= 0) {
        return 0;
    }
    // Both factors are widened before multiplying, because an int product could overflow: 50000 x
    // 50000 is 2500000000, above the 32-bit int limit of 2147483647.
    return static_cast<size_t>(rows) * static_cast<size_t>(columns);
}

// Largest block whose column list lives on the stack; beyond it the expansion copies minors, and at
// that size the factorial cost dominates anyway.
constexpr int kStackColumns = 24;

// Determinant of the block made of rows [row, row + size) and the given ascending columns, expanded
// along its first row. Adds the same terms in the same order as expanding the copied minors would.
double blockDeterminant(const __ZLVMatrix& m, int row, const int* columns, int size) {
    // Reached only for a 1 x 1 matrix, since the recursion from larger blocks ends at size 2.
    if (size == 1) {
        return m(row, columns[0]);
    }
    if (size == 2) {
        return m(row, columns[0]) * m(row + 1, columns[1]) - m(row, columns[1]) * m(row + 1, columns[0]);
    }
    // Holds at most size - 1 entries, so the caller must keep size within kStackColumns. Each
    // recursion level has its own list, which leaves the caller's columns intact for its next i.
    int rest[kStackColumns];
    double sum = 0.0;
    for (int i = 0; i < size; ++i) {
        // Keeps every column but the i-th, still ascending: with columns {0, 1, 2} and i = 1, rest
        // becomes {0, 2} and the term gets sign -1.
        for (int k = 0, n = 0; k < size; ++k) {
            if (k != i) {
                rest[n++] = columns[k];
            }
        }
        const double sign = (i % 2 == 0) ? 1.0 : -1.0;
        sum += sign * m(row, columns[i]) * blockDeterminant(m, row + 1, rest, size - 1);
    }
    return sum;
}

} // namespace

__ZLVMatrix::__ZLVMatrix(int rows, int columns) : __ZLVMatrix(rows, columns, 0.0) {}

__ZLVMatrix::__ZLVMatrix(int rows, int columns, double value)
    : _nrows(rows), _ncols(columns), _data(elementCount(rows, columns), value) {}

__ZLVMatrix::__ZLVMatrix(int rows, int columns, const std::vector<double>& values)
    : _nrows(rows), _ncols(columns) {
    // Checked before the copy because element access trusts that the vector matches the
    // dimensions.
    if (values.size() != elementCount(rows, columns)) {
        throw std::invalid_argument(kElementCountMismatch);
    }
    _data = values;
}

__ZLVMatrix __ZLVMatrix::identity(int rows, int columns) {
    return diagonal(rows, columns, 1.0);
}

__ZLVMatrix __ZLVMatrix::diagonal(int rows, int columns, double value) {
    __ZLVMatrix result(rows, columns);
    for (int i = 0; i < std::min(rows, columns); ++i) {
        result(i, i) = value;
    }
    return result;
}

void __ZLVMatrix::requireSameShape(const __ZLVMatrix& other) const {
    // Both dimensions are compared, not the element count: 2 x 3 and 3 x 2 both hold 6 elements,
    // but the same flat position means a different row and column in each.
    if (_nrows != other._nrows || _ncols != other._ncols) {
        throw std::range_error(kDimensionsMustAgree);
    }
}

void __ZLVMatrix::requireSquare() const {
    if (_nrows != _ncols) {
        throw std::range_error(kMustBeSquare);
    }
}

__ZLVMatrix __ZLVMatrix::operator+(const __ZLVMatrix& other) const {
    requireSameShape(other);
    __ZLVMatrix result(*this);
    for (size_t i = 0; i < _data.size(); ++i) {
        result._data[i] += other._data[i];
    }
    return result;
}

__ZLVMatrix __ZLVMatrix::operator-(const __ZLVMatrix& other) const {
    requireSameShape(other);
    __ZLVMatrix result(*this);
    for (size_t i = 0; i < _data.size(); ++i) {
        result._data[i] -= other._data[i];
    }
    return result;
}

__ZLVMatrix __ZLVMatrix::operator*(const __ZLVMatrix& other) const {
    if (_ncols != other._nrows) {
        throw std::range_error(kInnerDimensionsMustAgree);
    }
    __ZLVMatrix result(_nrows, other._ncols);
    // i-k-j order: each result element still accumulates its products in ascending k from 0.0.
    for (int i = 0; i < _nrows; ++i) {
        for (int k = 0; k < _ncols; ++k) {
            const double a = (*this)(i, k);
            // For a fixed k this runs along one row of the result and one row of the other matrix,
            // both contiguous in memory.
            for (int j = 0; j < other._ncols; ++j) {
                result(i, j) += a * other(k, j);
            }
        }
    }
    return result;
}

__ZLVMatrix __ZLVMatrix::operator*(double factor) const {
    __ZLVMatrix result(*this);
    for (double& element : result._data) {
        element *= factor;
    }
    return result;
}

__ZLVMatrix __ZLVMatrix::transpose() const {
    __ZLVMatrix result(_ncols, _nrows);
    for (int r = 0; r < _nrows; ++r) {
        for (int c = 0; c < _ncols; ++c) {
            result(c, r) = (*this)(r, c);
        }
    }
    return result;
}

__ZLVMatrix __ZLVMatrix::minor(int row, int column) const {
    __ZLVMatrix result(_nrows - 1, _ncols - 1);
    for (int r = 0, rr = 0; r < _nrows; ++r) {
        if (r == row) {
            continue;
        }
        // The target indices rr and cc advance only past kept rows and columns. For minor(1, 0) of
        // a 3 x 3 matrix, element (2, 1) lands at (1, 0).
        for (int c = 0, cc = 0; c < _ncols; ++c) {
            if (c != column) {
                result(rr, cc++) = (*this)(r, c);
            }
        }
        ++rr;
    }
    return result;
}

double __ZLVMatrix::determinant() const {
    requireSquare();
    if (_nrows <= 0) {
        return 0.0;
    }
    // Too many columns for the stack list, so expand one level with copied minors. Each minor is
    // one smaller, and the recursion switches to the stack version once the size is down to
    // kStackColumns.
    if (_nrows > kStackColumns) {
        double sum = 0.0;
        for (int i = 0; i < _ncols; ++i) {
            const double sign = (i % 2 == 0) ? 1.0 : -1.0;
            sum += sign * (*this)(0, i) * minor(0, i).determinant();
        }
        return sum;
    }
    int columns[kStackColumns];
    for (int c = 0; c < _ncols; ++c) {
        columns[c] = c;
    }
    return blockDeterminant(*this, 0, columns, _ncols);
}

__ZLVMatrix __ZLVMatrix::inverse() const {
    requireSquare();
    const double det = determinant();
    // This also rejects a 0 x 0 matrix, whose determinant is reported as 0.
    if (det == 0.0) {
        throw std::logic_error(kDeterminantIsZero);
    }
    if (_nrows == 1) {
        return __ZLVMatrix(1, 1, 1.0 / _data[0]);
    }
    if (_nrows == 2) {
        // Swaps the diagonal, negates the rest and divides by the determinant: {4, 7, 2, 6} has
        // determinant 10 and gives {0.6, -0.7, -0.2, 0.4}.
        return __ZLVMatrix(2, 2, {get(1, 1), -get(0, 1), -get(1, 0), get(0, 0)}) * (1.0 / det);
    }

    const int n = _nrows;
    // Every row operation below is applied to both a and inv, so, rounding aside, a stays equal to
    // inv times the original matrix. Once a has become the identity, inv is the inverse.
    __ZLVMatrix a(*this);
    __ZLVMatrix inv = identity(n, n);
    const auto addScaledRow = [n](__ZLVMatrix& m, int target, int source, double factor) {
        for (int c = 0; c < n; ++c) {
            m(target, c) += m(source, c) * factor;
        }
    };
    for (int i = 0; i < n; ++i) {
        // First row at or below i with a non-zero entry in column i (NaN counts as non-zero).
        int j = i;
        // Rows above i are not searched, as they already hold the pivots of earlier columns.
        while (j < n && a(j, i) == 0.0) {
            ++j;
        }
        if (j < n && j != i) {
            for (int c = 0; c < n; ++c) {
                std::swap(a(i, c), a(j, c));
                std::swap(inv(i, c), inv(j, c));
            }
        }
        // Clears column i in the rows above as well as below, so no back substitution is needed
        // afterwards.
        for (int k = 0; k < n; ++k) {
            if (k == i) {
                // Copied first, because a(i, i) itself turns into 1 during the loop and the later
                // columns still need the old value.
                const double pivot = a(i, i);
                for (int c = 0; c < n; ++c) {
                    a(i, c) /= pivot;
                    inv(i, c) /= pivot;
                }
            } else if (a(k, i) != 0.0) {
                // Correct on both sides of the pivot row's own turn: rows with k < i see the
                // unscaled pivot, rows with k > i see row i already scaled to a pivot of 1.
                const double factor = -a(k, i) / a(i, i);
                addScaledRow(a, k, i, factor);
                addScaledRow(inv, k, i, factor);
            }
        }
    }
    return inv;
}
