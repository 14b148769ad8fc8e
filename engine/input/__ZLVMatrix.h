#pragma once

#include <cstddef>
#include <vector>

// The engine's small dense matrix of doubles, stored row by row: element (r, c) is _data[r * _ncols + c].
// A plain value; one thread owns it at a time.
//
// Errors are thrown as standard exceptions with fixed texts:
//   std::invalid_argument "Matrix dimensions do not match the given number of elements"
//   std::range_error      "Matrix dimensions must agree."        (+, -)
//   std::range_error      "Matrix inner dimensions must agree."  (matrix product)
//   std::range_error      "Matrix must be square."               (determinant, inverse)
//   std::logic_error      "Determinant of matrix is zero."       (inverse)
// Element access never checks indices: callers pass 0 <= row < rows and 0 <= column < columns.
class __ZLVMatrix {
public:
    __ZLVMatrix() = default;
    // All zeros.
    __ZLVMatrix(int rows, int columns);
    // Every element equal to `value`.
    __ZLVMatrix(int rows, int columns, double value);
    // `values` row by row; their count must be rows * columns.
    __ZLVMatrix(int rows, int columns, const std::vector<double>& values);

    // Zeros with 1 (or `value`) on the first min(rows, columns) diagonal places.
    static __ZLVMatrix identity(int rows, int columns);
    static __ZLVMatrix diagonal(int rows, int columns, double value);

    int rows() const { return _nrows; }

    double& operator()(int row, int column) { return _data[index(row, column)]; }
    double operator()(int row, int column) const { return _data[index(row, column)]; }
    double get(int row, int column) const { return _data[index(row, column)]; }
    void set(int row, int column, double value) { _data[index(row, column)] = value; }

    __ZLVMatrix operator+(const __ZLVMatrix& other) const;
    __ZLVMatrix operator-(const __ZLVMatrix& other) const;
    // Element (i, j) is the sum over ascending k, starting from 0.0, of a(i, k) * b(k, j).
    __ZLVMatrix operator*(const __ZLVMatrix& other) const;
    __ZLVMatrix operator*(double factor) const;

    __ZLVMatrix transpose() const;
    // The copy without `row` and `column`.
    __ZLVMatrix minor(int row, int column) const;
    // Cofactor expansion along the first row (cost grows with the factorial of the size; the engine's
    // matrices have a few rows). 0 for a 0 x 0 matrix.
    double determinant() const;
    // Closed forms for 1 x 1 and 2 x 2, Gauss-Jordan elimination (row swap on a zero pivot) above.
    // Throws when the determinant is exactly 0.0; a NaN determinant passes.
    __ZLVMatrix inverse() const;

private:
    std::size_t index(int row, int column) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(_ncols) +
               static_cast<std::size_t>(column);
    }
    void requireSameShape(const __ZLVMatrix& other) const;
    void requireSquare() const;

    int _nrows = 0;
    int _ncols = 0;
    std::vector<double> _data;
};
