// One CBC pass with PKCS7 padding, shared by every cipher of EncryptUtil (save/encrypt_util.cpp and the
// toolbox's forms); throws CipherError on any failure (bad padding included).
#pragma once
#include <openssl/evp.h>

#include <cstddef>
#include <cstdint>

#include "save/encrypt_util.h"

namespace cipher_pass {

Bytes RunCipher(const EVP_CIPHER* cipher, const Bytes& key, const Bytes& iv, const uint8_t* in, size_t size,
                bool encrypt);

}  // namespace cipher_pass
