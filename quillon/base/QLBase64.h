#pragma once
// Base64 decoding (standard alphabet, '=' ends the text; other bytes are skipped).
#include "quillon/base/QLMacros.h"

NS_QL_BEGIN

// Decodes into out, which must hold 3 * inLength / 4 + 1 bytes; *outLength gets the bytes
// written. Returns the number of errors: 1 when a single letter stands before '='.
int base64Decode(const unsigned char* in, unsigned int inLength, unsigned char* out, unsigned int* outLength);

// Decodes into a new malloc'ed block (the caller frees it) and returns its length. On a
// decoding error or a failed allocation: 0 and *out null.
int base64DecodeAlloc(const unsigned char* in, unsigned int inLength, unsigned char** out);

NS_QL_END
