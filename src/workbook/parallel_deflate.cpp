#include "workbook/parallel_deflate.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace kelvaron::workbook {

namespace {

constexpr std::size_t kWindow = 32768;  // what deflate can refer back to

}  // namespace

ParallelDeflate::ParallelDeflate(int level, int strategy, int threads, Sink sink,
                                 std::size_t pieceBytes)
    : level_(std::clamp(level, 0, 9)),
      strategy_(strategy),
      pieceBytes_(std::max(pieceBytes, kWindow)),
      maxInFlight_(2 * static_cast<std::size_t>(std::max(threads, 1)) + 1),
      sink_(std::move(sink)) {
    current_ = freshPiece();
    for (int k = 0; k < std::max(threads, 1); ++k) workers_.emplace_back([this] { work(); });
}

ParallelDeflate::~ParallelDeflate() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    workWaiting_.notify_all();
    for (std::thread& worker : workers_) worker.join();
}

bool ParallelDeflate::add(const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const std::size_t room = pieceBytes_ - current_->input.size();
        const std::size_t taken = std::min(room, size);
        current_->input.insert(current_->input.end(), data, data + taken);
        data += taken;
        size -= taken;
        if (current_->input.size() == pieceBytes_ && !submit(false)) return false;
    }
    return true;
}

bool ParallelDeflate::finish() {
    if (!submit(true)) return false;
    std::uint8_t check[4] = {
        static_cast<std::uint8_t>(adler_ >> 24), static_cast<std::uint8_t>(adler_ >> 16),
        static_cast<std::uint8_t>(adler_ >> 8), static_cast<std::uint8_t>(adler_)};
    return sink_(check, sizeof check);
}

// Hands the current piece to the workers, primed with the window before it,
// then writes what is done, waiting while too many pieces are on the way
// (or, for the last piece, until all are written).
bool ParallelDeflate::submit(bool last) {
    std::shared_ptr<Piece> piece = std::move(current_);
    piece->last = last;
    piece->dictionary = std::move(tail_);
    const std::vector<std::uint8_t>& input = piece->input;
    if (input.size() >= kWindow) {
        tail_.assign(input.end() - static_cast<std::ptrdiff_t>(kWindow), input.end());
    } else {
        // A short piece: the window reaches back into the one before.
        tail_ = piece->dictionary;
        tail_.insert(tail_.end(), input.begin(), input.end());
        if (tail_.size() > kWindow)
            tail_.erase(tail_.begin(), tail_.end() - static_cast<std::ptrdiff_t>(kWindow));
    }
    {
        std::lock_guard lock(mutex_);
        waiting_.push_back(piece);
        inFlight_.push_back(piece);
    }
    workWaiting_.notify_one();
    if (!last) current_ = freshPiece();
    return drain(last ? 0 : maxInFlight_ - 1);
}

// A piece to fill: a written one when there is one, so that its buffers
// (and the memory pages behind them) serve again.
std::shared_ptr<ParallelDeflate::Piece> ParallelDeflate::freshPiece() {
    std::shared_ptr<Piece> piece;
    if (spare_.empty()) {
        piece = std::make_shared<Piece>();
        piece->input.reserve(pieceBytes_);
    } else {
        piece = std::move(spare_.back());
        spare_.pop_back();
        piece->input.clear();
        piece->inputSize = 0;
        piece->adler = 1;
        piece->last = piece->done = piece->failed = false;
    }
    return piece;
}

bool ParallelDeflate::drain(std::size_t keep) {
    for (;;) {
        std::shared_ptr<Piece> front;
        {
            std::unique_lock lock(mutex_);
            pieceDone_.wait(lock,
                            [&] { return inFlight_.size() <= keep || inFlight_.front()->done; });
            if (inFlight_.empty() || !inFlight_.front()->done) return true;
            front = std::move(inFlight_.front());
            inFlight_.pop_front();
        }
        if (front->failed) throw std::runtime_error("the picture could not be compressed");
        if (!headerWritten_) {
            // zlib's header: deflate with a 32 KiB window, the level's class.
            const int levelClass = level_ <= 1 ? 0 : level_ <= 5 ? 1 : level_ == 6 ? 2 : 3;
            std::uint8_t header[2] = {0x78, static_cast<std::uint8_t>(levelClass << 6)};
            header[1] = static_cast<std::uint8_t>(header[1] + 31 - (0x78 * 256 + header[1]) % 31);
            if (!sink_(header, sizeof header)) return false;
            headerWritten_ = true;
        }
        adler_ = adler32_combine(adler_, front->adler, static_cast<z_off_t>(front->inputSize));
        if (!front->output.empty() && !sink_(front->output.data(), front->output.size()))
            return false;
        spare_.push_back(std::move(front));
    }
}

void ParallelDeflate::work() {
    z_stream stream{};
    const bool started = deflateInit2(&stream, level_, Z_DEFLATED, -15, 8, strategy_) == Z_OK;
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
    if (started) deflateEnd(&stream);
}

// One piece as raw deflate blocks: ended on a byte boundary and left open,
// or closed when it is the last.
bool ParallelDeflate::compress(void* opaque, Piece& piece) const {
    auto& stream = *static_cast<z_stream*>(opaque);
    if (deflateReset(&stream) != Z_OK) return false;
    if (!piece.dictionary.empty() &&
        deflateSetDictionary(&stream, piece.dictionary.data(),
                             static_cast<uInt>(piece.dictionary.size())) != Z_OK)
        return false;
    const std::vector<std::uint8_t>& input = piece.input;
    piece.output.resize(deflateBound(&stream, static_cast<uLong>(input.size())) + 64);
    stream.next_in = const_cast<Bytef*>(input.data());
    stream.avail_in = static_cast<uInt>(input.size());
    stream.next_out = piece.output.data();
    stream.avail_out = static_cast<uInt>(piece.output.size());
    const int status = deflate(&stream, piece.last ? Z_FINISH : Z_SYNC_FLUSH);
    const bool ok = piece.last ? status == Z_STREAM_END
                               : status == Z_OK && stream.avail_in == 0 && stream.avail_out > 0;
    piece.output.resize(piece.output.size() - stream.avail_out);
    piece.adler = adler32(1L, input.data(), static_cast<uInt>(input.size()));
    piece.inputSize = input.size();
    return ok;
}

}  // namespace kelvaron::workbook
