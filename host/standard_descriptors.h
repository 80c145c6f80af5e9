#ifndef HOST_STANDARD_DESCRIPTORS_H_
#define HOST_STANDARD_DESCRIPTORS_H_

namespace pc {

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed, so
// that no file the program opens later can take the place of standard
// input, output or error (and receive its messages). /dev/null is opened
// for reading only, so writes to standard output or error fail with EBADF,
// as they would on the closed descriptor. Call this function first thing,
// before anything opens a file. Returns false when a closed descriptor could
// not be filled.
bool OpenClosedStandardDescriptors();

}  // namespace pc

#endif  // HOST_STANDARD_DESCRIPTORS_H_
