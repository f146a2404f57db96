/*
 * Compresses a byte stream into the zlib format on several threads. add cuts the input into pieces
 * of pieceBytes, each carrying the 32 KiB before it as a preset dictionary, and submit queues each
 * piece. Workers, or the caller when it would otherwise wait, turn pieces into raw deflate blocks.
 * drain hands finished pieces to the sink in submission order, writing the two-byte header first
 * and combining each piece's Adler-32. finish sends the last piece, waits for all and appends the
 * checksum; add must not follow it.
 */
#include "workbook/parallel_deflate.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "workbook/fast_deflate.h"

namespace kelvaron::workbook {

namespace {

constexpr std::size_t kWindow = 32768;  // what deflate can refer back to

}  // namespace

ParallelDeflate::ParallelDeflate(int level, int strategy, int threads, Sink sink,
                                 std::size_t pieceBytes)
    : ParallelDeflate(Method{false, level, strategy, 0}, threads, std::move(sink), pieceBytes) {}

// The level is clamped to 0..9, and pieces hold at least one window so each next dictionary is a
// full 32 KiB; maxInFlight_ bounds the pieces held in memory: with 4 threads, 9.
ParallelDeflate::ParallelDeflate(const Method& method, int threads, Sink sink,
                                 std::size_t pieceBytes)
    : method_{method.fast, std::clamp(method.level, 0, 9), method.strategy, method.rowStride},
      pieceBytes_(std::max(pieceBytes, kWindow)),
      maxInFlight_(2 * static_cast<std::size_t>(std::max(threads, 1)) + 1),
      sink_(std::move(sink)) {
    current_ = freshPiece();
    if (!method_.fast) {
        // zlib's state for the pieces the caller compresses itself (drain).
        auto stream = std::shared_ptr<z_stream>(new z_stream{}, [](z_stream* z) {
            deflateEnd(z);
            delete z;
        });
        // Window bits of -15 give raw deflate with no zlib header or trailer, since this class
        // writes its own.
        if (deflateInit2(stream.get(), method_.level, Z_DEFLATED, -15, 8, method_.strategy) != Z_OK)
            throw std::runtime_error("the picture could not be compressed");
        callerStream_ = std::move(stream);
    }
    // Zero or negative thread counts still start one worker.
    for (int k = 0; k < std::max(threads, 1); ++k) workers_.emplace_back([this] { work(); });
}

ParallelDeflate::~ParallelDeflate() {
    {
        std::lock_guard lock(mutex_);
        // Workers test stop_ before taking a piece, so pieces still waiting when it is set are
        // never compressed; finish must come first for complete output.
        stop_ = true;
    }
    workWaiting_.notify_all();
    for (std::thread& worker : workers_) worker.join();
}

bool ParallelDeflate::add(const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        // room counts only the piece's own bytes, not its dictionary: with pieceBytes 65536 and
        // 60000 bytes already in, a 10000-byte add takes 5536, submits, and puts the other 4464
        // after the next piece's window.
        const std::size_t room = pieceBytes_ - (current_->input.size() - current_->dictionarySize);
        const std::size_t taken = std::min(room, size);
        current_->input.insert(current_->input.end(), data, data + taken);
        data += taken;
        size -= taken;
        if (current_->input.size() - current_->dictionarySize == pieceBytes_ && !submit(false))
            return false;
    }
    return true;
}

bool ParallelDeflate::finish() {
    // The trailer is the combined Adler-32 of all input, big-endian as zlib requires; a false
    // return means the sink refused bytes.
    if (!submit(true)) return false;
    std::uint8_t check[4] = {
        static_cast<std::uint8_t>(adler_ >> 24), static_cast<std::uint8_t>(adler_ >> 16),
        static_cast<std::uint8_t>(adler_ >> 8), static_cast<std::uint8_t>(adler_)};
    return sink_(check, sizeof check);
}

// Hands the current piece to the workers, then writes what is done,
// waiting while too many pieces are on the way (or, for the last piece,
// until all are written). The next piece starts with the window before it.
bool ParallelDeflate::submit(bool last) {
    std::shared_ptr<Piece> piece = std::move(current_);
    piece->last = last;
    {
        std::lock_guard lock(mutex_);
        // Queued twice: waiting_ holds what nobody has compressed yet, and inFlight_ keeps
        // submission order for writing. After the last piece current_ stays empty.
        waiting_.push_back(piece);
        inFlight_.push_back(piece);
    }
    if (!last) {
        current_ = freshPiece();
        // A short piece: the window reaches back into the one before.
        const std::vector<std::uint8_t>& input = piece->input;
        const std::size_t window = std::min(kWindow, input.size());
        current_->input.assign(input.end() - static_cast<std::ptrdiff_t>(window), input.end());
        current_->dictionarySize = window;
    }
    workWaiting_.notify_one();
    return drain(last ? 0 : maxInFlight_ - 1);
}

// A piece to fill: a written one when there is one, so that its buffers
// (and the memory pages behind them) serve again.
std::shared_ptr<ParallelDeflate::Piece> ParallelDeflate::freshPiece() {
    std::shared_ptr<Piece> piece;
    if (spare_.empty()) {
        piece = std::make_shared<Piece>();
        piece->input.reserve(pieceBytes_ + kWindow);
    } else {
        piece = std::move(spare_.back());
        spare_.pop_back();
        piece->input.clear();
        piece->dictionarySize = 0;
        piece->adler = 1;
        piece->last = piece->done = piece->failed = false;
    }
    return piece;
}

bool ParallelDeflate::drain(std::size_t keep) {
    for (;;) {
        std::shared_ptr<Piece> front, mine;
        {
            std::unique_lock lock(mutex_);
            // Rather than wait for the workers, the caller compresses a
            // piece none of them has started: both processors stay busy when
            // the drawing is ahead of the compressing.
            while (inFlight_.size() > keep && !inFlight_.front()->done) {
                if (!waiting_.empty()) {
                    mine = std::move(waiting_.front());
                    waiting_.pop_front();
                    break;
                }
                pieceDone_.wait(lock);
            }
            if (!mine) {
                // Returns true once at most keep pieces remain and the oldest is unfinished, or
                // none remain.
                if (inFlight_.empty() || !inFlight_.front()->done) return true;
                // Writing always takes the head of inFlight_, so output stays in submission order
                // even when workers finish out of order.
                front = std::move(inFlight_.front());
                inFlight_.pop_front();
            }
        }
        if (mine) {
            const bool compressed = compress(callerStream_.get(), *mine);
            {
                std::lock_guard lock(mutex_);
                mine->failed = !compressed;
                mine->done = true;
            }
            pieceDone_.notify_all();
            continue;
        }
        // A compression failure throws; false is returned only when the sink refuses bytes.
        if (front->failed) throw std::runtime_error("the picture could not be compressed");
        if (!headerWritten_) {
            // zlib's header: deflate with a 32 KiB window, the level's class.
            const int level = method_.fast ? 1 : method_.level;
            const int levelClass = level <= 1 ? 0 : level <= 5 ? 1 : level == 6 ? 2 : 3;
            std::uint8_t header[2] = {0x78, static_cast<std::uint8_t>(levelClass << 6)};
            // Pads the second byte so the two bytes read as a multiple of 31: level 6 gives class
            // 2, 0x7880 leaves remainder 3, and 28 more makes 0x789C.
            header[1] = static_cast<std::uint8_t>(header[1] + 31 - (0x78 * 256 + header[1]) % 31);
            if (!sink_(header, sizeof header)) return false;
            headerWritten_ = true;
        }
        // Only the piece's own bytes count: its dictionary was already summed as part of the piece
        // before.
        adler_ = adler32_combine(adler_, front->adler,
                                 static_cast<z_off_t>(front->input.size() - front->dictionarySize));
        if (!front->output.empty() && !sink_(front->output.data(), front->output.size()))
            return false;
        spare_.push_back(std::move(front));
    }
}

void ParallelDeflate::work() {
    z_stream stream{};
    // Each worker keeps its own stream; if zlib cannot start it, started is false and every piece
    // this worker takes is marked failed, which makes drain throw.
    const bool started = method_.fast || deflateInit2(&stream, method_.level, Z_DEFLATED, -15, 8,
                                                      method_.strategy) == Z_OK;
    for (;;) {
        std::shared_ptr<Piece> piece;
        {
            std::unique_lock lock(mutex_);
            workWaiting_.wait(lock, [&] { return stop_ || !waiting_.empty(); });
            if (stop_) break;
            piece = std::move(waiting_.front());
            waiting_.pop_front();
        }
        const bool compressed = started && compress(&stream, *piece);
        {
            std::lock_guard lock(mutex_);
            piece->failed = !compressed;
            piece->done = true;
        }
        pieceDone_.notify_all();
    }
    if (started && !method_.fast) deflateEnd(&stream);
}

// One piece as raw deflate blocks: ended on a byte boundary and left open,
// or closed when it is the last.
bool ParallelDeflate::compress(void* opaque, Piece& piece) const {
    const std::vector<std::uint8_t>& input = piece.input;
    const std::uint8_t* data = input.data() + piece.dictionarySize;
    const std::size_t size = input.size() - piece.dictionarySize;
    piece.adler = adler32Of(1, data, size);
    if (method_.fast) {
        piece.output.clear();
        // The fast path gets the whole input with the dictionary size and rowStride, and appends
        // its blocks to an emptied output.
        fastDeflate(input.data(), piece.dictionarySize, input.size(), method_.rowStride, piece.last,
                    piece.output);
        return true;
    }
    auto& stream = *static_cast<z_stream*>(opaque);
    if (deflateReset(&stream) != Z_OK) return false;
    if (piece.dictionarySize > 0 &&
        deflateSetDictionary(&stream, input.data(), static_cast<uInt>(piece.dictionarySize)) !=
            Z_OK)
        return false;
    piece.output.resize(deflateBound(&stream, static_cast<uLong>(size)) + 64);
    stream.next_in = const_cast<Bytef*>(data);
    stream.avail_in = static_cast<uInt>(size);
    stream.next_out = piece.output.data();
    stream.avail_out = static_cast<uInt>(piece.output.size());
    const int status = deflate(&stream, piece.last ? Z_FINISH : Z_SYNC_FLUSH);
    // A piece that is not the last counts as done only if all its input was consumed and output
    // space remained, which shows the flush completed.
    const bool ok = piece.last ? status == Z_STREAM_END
                               : status == Z_OK && stream.avail_in == 0 && stream.avail_out > 0;
    piece.output.resize(piece.output.size() - stream.avail_out);
    return ok;
}

}  // namespace kelvaron::workbook
