// MD5 through Windows' own cryptography provider (CNG), which every Windows
// has and keeps up to date; no library is shipped for it.

#include "platform/win_handle.h"

#include <bcrypt.h>

#include <algorithm>
#include <stdexcept>

#include "platform/md5.h"

namespace vantorel {
namespace {

constexpr ULONG kDigestBytes = 16;

void check(NTSTATUS status, const char* what) {
    if (!BCRYPT_SUCCESS(status)) {
        throw std::runtime_error(what);
    }
}

}  // namespace

struct Md5::State {
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    BCRYPT_HASH_HANDLE hash = nullptr;

    State() {
        open_algorithm();
        start();
    }
    // Goes on from where `other` is.
    explicit State(const State& other) {
        open_algorithm();
        check(::BCryptDuplicateHash(other.hash, &hash, nullptr, 0, 0),
              "MD5 digest could not be copied");
    }
    ~State() {
        if (hash != nullptr) {
            ::BCryptDestroyHash(hash);
        }
        ::BCryptCloseAlgorithmProvider(algorithm, 0);
    }
    State& operator=(const State&) = delete;

    void open_algorithm() {
        check(::BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_MD5_ALGORITHM, nullptr, 0),
              "MD5 is not available");
    }

    void start() {
        if (hash != nullptr) {
            ::BCryptDestroyHash(hash);
            hash = nullptr;
        }
        // The provider keeps the hash object's memory when none is given.
        check(::BCryptCreateHash(algorithm, &hash, nullptr, 0, nullptr, 0, 0),
              "MD5 digest could not start");
    }
};

Md5::Md5() : state_(std::make_unique<State>()) {}

Md5::Md5(const Md5& other) : state_(std::make_unique<State>(*other.state_)) {}

Md5::~Md5() = default;
Md5::Md5(Md5&&) noexcept = default;
Md5& Md5::operator=(Md5&&) noexcept = default;

void Md5::update(std::span<const std::byte> bytes) {
    // BCryptHashData takes at most 4 GiB - 1 bytes per call.
    constexpr std::size_t kMaxChunk = 1u << 30;
    while (!bytes.empty()) {
        const std::size_t chunk = std::min(bytes.size(), kMaxChunk);
        auto* data = reinterpret_cast<PUCHAR>(const_cast<std::byte*>(bytes.data()));
        check(::BCryptHashData(state_->hash, data, static_cast<ULONG>(chunk), 0),
              "MD5 digest failed");
        bytes = bytes.subspan(chunk);
    }
}

Md5Digest Md5::digest() {
    static_assert(kDigestBytes == std::tuple_size_v<Md5Digest>);
    Md5Digest digest{};
    check(
        ::BCryptFinishHash(state_->hash, reinterpret_cast<PUCHAR>(digest.data()), kDigestBytes, 0),
        "MD5 digest failed");
    state_->start();
    return digest;
}

}  // namespace vantorel
