#pragma once
// One zlib stream compressed in pieces on worker threads while the caller
// goes on making the data (drawing the next rows of a picture, say); a
// caller that would wait for the workers compresses a waiting piece itself. Each
// piece is a raw deflate run primed with the 32 KiB before it, ended on a
// byte boundary, so the pieces joined in order are one stream that any
// inflater reads, nearly as small as one compressed in a single run. The
// pieces go through zlib or through fastDeflate (fast_deflate.h), which
// knows the rows of a picture.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace kelvaron::workbook {

class ParallelDeflate {
  public:
    // Takes the compressed bytes in order; false when they cannot be kept.
    using Sink = std::function<bool(const std::uint8_t* data, std::size_t size)>;

    // How the pieces are compressed: zlib at `level` 0-9 with `strategy` as
    // zlib takes them, or fastDeflate with rows of `rowStride` bytes (0: the
    // data has no rows); both leave the other settings aside.
    struct Method {
        bool fast = false;
        int level = 1;
        int strategy = 0;
        std::size_t rowStride = 0;
    };

    // `level` 0-9 and `strategy` as zlib takes them; `threads` workers (at
    // least one); pieces of `pieceBytes` of input.
    ParallelDeflate(int level, int strategy, int threads, Sink sink,
                    std::size_t pieceBytes = std::size_t{1} << 18);
    ParallelDeflate(const Method& method, int threads, Sink sink,
                    std::size_t pieceBytes = std::size_t{1} << 18);
    // Stops the workers, also when the stream was left unfinished.
    ~ParallelDeflate();
    ParallelDeflate(const ParallelDeflate&) = delete;
    ParallelDeflate& operator=(const ParallelDeflate&) = delete;

    // Adds bytes to the stream; false when the sink refused bytes. Throws
    // std::runtime_error when zlib fails.
    bool add(const std::uint8_t* data, std::size_t size);
    // Ends the stream (its last piece, then the checksum); the same results.
    bool finish();

  private:
    struct Piece {
        // The window before the piece (the last 32 KiB of the stream so
        // far, its first `dictionarySize` bytes), then the piece's input.
        std::vector<std::uint8_t> input, output;
        std::size_t dictionarySize = 0;
        unsigned long adler = 1;
        bool last = false;
        bool done = false;
        bool failed = false;
    };

    std::shared_ptr<Piece> freshPiece();
    bool submit(bool last);
    bool drain(std::size_t keep);
    void work();
    bool compress(void* stream, Piece& piece) const;

    const Method method_;
    const std::size_t pieceBytes_, maxInFlight_;
    Sink sink_;
    std::shared_ptr<Piece> current_;
    std::vector<std::shared_ptr<Piece>> spare_;  // written pieces, their buffers kept for reuse
    unsigned long adler_ = 1;
    bool headerWritten_ = false;

    std::mutex mutex_;
    std::condition_variable workWaiting_, pieceDone_;
    std::deque<std::shared_ptr<Piece>> waiting_;   // not started yet
    std::deque<std::shared_ptr<Piece>> inFlight_;  // not written yet, in stream order
    bool stop_ = false;
    std::vector<std::thread> workers_;
    std::shared_ptr<void> callerStream_;  // zlib's state for the caller's pieces
};

}  // namespace kelvaron::workbook
