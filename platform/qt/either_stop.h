#pragma once
// A stop requested as soon as either of two others is: a worker stops when
// the application closes and when its own work is stopped (a "取消", a newer
// search or scan).

#include <stop_token>

namespace vantorel {

class EitherStop {
public:
    EitherStop(std::stop_token a, std::stop_token b)
        : on_a_(std::move(a), Request{&source_}), on_b_(std::move(b), Request{&source_}) {}
    EitherStop(const EitherStop&) = delete;
    EitherStop& operator=(const EitherStop&) = delete;

    std::stop_token token() const { return source_.get_token(); }

private:
    struct Request {
        std::stop_source* source;
        void operator()() const { source->request_stop(); }
    };
    std::stop_source source_;
    std::stop_callback<Request> on_a_;
    std::stop_callback<Request> on_b_;
};

}  // namespace vantorel
