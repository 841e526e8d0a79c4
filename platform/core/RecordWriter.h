// Records straight to compact JSON text, without building a JSON tree: the same text as the
// records' codecs dumped (members in declaration order, floats as the shortest text that reads back
// as the same float, strings escaped the same way), at a fraction of the cost. Scalars, strings,
// colours, vectors, lists and nested records are written directly; any other field type goes through
// its codec's JSON value. Included by platform/codecs.h.
#pragma once

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace eng {

class RecordWriter {
public:
    // The texts of the elements of a record's list of E as last written, with the values they were
    // written from: an element whose every written value is the same, bit for bit, is copied from
    // here instead of written again. Meant for a long list of which a write changes few elements;
    // a record should hold one list of E.
    template <class E>
    class ListMemo {
    public:
        void Clear() {
            values_.clear();
            texts_.clear();
        }
        size_t size() const { return values_.size(); }

    private:
        friend class RecordWriter;
        std::vector<E> values_;
        std::vector<std::string> texts_;
    };

    template <class T>
    static void Write(const T& record, std::string& out) {
        WriteWith(record, out, nullptr, nullptr);
    }
    // The same text, the record's list of E through memo.
    template <class T, class E>
    static void Write(const T& record, std::string& out, ListMemo<E>& memo) {
        WriteWith(record, out, &memo, TagOf<E>());
    }

    // True when a and b write the same text: every value written is the same (floats by their bits,
    // so 0 and -0 differ and a colour's approximate equality is not used).
    template <class T>
    static bool Same(const T& a, const T& b) {
        if constexpr (std::is_same_v<T, bool> || std::is_integral_v<T> || std::is_enum_v<T> ||
                      std::is_same_v<T, std::string>) {
            return a == b;
        } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double> || std::is_same_v<T, Color> ||
                             std::is_same_v<T, Vector3> || std::is_same_v<T, Vector2>) {
            return std::memcmp(&a, &b, sizeof(T)) == 0;
        } else if constexpr (IsVector<T>::value) {
            if (a.size() != b.size()) return false;
            for (size_t i = 0; i < a.size(); ++i)
                if (!Same(a[i], b[i])) return false;
            return true;
        } else if constexpr (std::is_class_v<T> && requires { &T::template Reflect<SameMembers<T>>; }) {
            SameMembers<T> m{a, b};
            T::Reflect(m);
            return m.same;
        } else {
            std::string x, y;
            Write(a, x);
            Write(b, y);
            return x == y;
        }
    }

private:
    template <class T>
    static void WriteWith(const T& record, std::string& out, void* memo, const void* memoTag) {
        thread_local size_t lastSize = 0;  // a record's text is about as long as the last one
        out.reserve(out.size() + lastSize + lastSize / 8);
        const size_t start = out.size();
        {
            RecordWriter w(out);
            w.memo_ = memo;
            w.memoTag_ = memoTag;
            w.Value(record);
        }
        lastSize = out.size() - start;
    }
    template <class E>
    static const void* TagOf() {
        static const char tag = 0;
        return &tag;
    }

    template <class T>
    struct SameMembers {
        const T& a;
        const T& b;
        bool same = true;
        template <class M, class C>
        SameMembers& Field(const char*, M C::*member) {
            same = same && Same(static_cast<const C&>(a).*member, static_cast<const C&>(b).*member);
            return *this;
        }
        template <class G, class S>
        SameMembers& Property(const char*, G getter, S) {
            same = same && Same(getter(a), getter(b));
            return *this;
        }
        template <class... A>
        SameMembers& Method(A&&...) {
            return *this;
        }
    };

    template <class E>
    void Memoised(const std::vector<E>& list, ListMemo<E>& memo) {
        memoTag_ = nullptr;  // the elements themselves are written plainly
        Put('[');
        for (size_t i = 0; i < list.size(); ++i) {
            if (i) Put(',');
            if (i < memo.values_.size() && Same(memo.values_[i], list[i])) {
                Put(memo.texts_[i]);
                continue;
            }
            const size_t start = pos_;
            Value(list[i]);
            if (i < memo.values_.size()) {
                memo.values_[i] = list[i];
                memo.texts_[i].assign(out_.data() + start, pos_ - start);
            } else {
                memo.values_.push_back(list[i]);
                memo.texts_.emplace_back(out_.data() + start, pos_ - start);
            }
        }
        memo.values_.resize(list.size());
        memo.texts_.resize(list.size());
        Put(']');
        memoTag_ = TagOf<E>();
    }

    using Serializer = nlohmann::detail::serializer<json>;

    explicit RecordWriter(std::string& out) : out_(out), pos_(out.size()) {}
    ~RecordWriter() { out_.resize(pos_); }

    // The text is written into the string's own storage, grown ahead of what is written.
    char* Room(size_t n) {
        if (out_.size() - pos_ < n) out_.resize(std::max(out_.size() * 2, pos_ + n + 256));
        return out_.data() + pos_;
    }
    void Put(char c) {
        *Room(1) = c;
        ++pos_;
    }
    void Put(const char* text, size_t n) {
        std::memcpy(Room(n), text, n);
        pos_ += n;
    }
    void Put(std::string_view text) { Put(text.data(), text.size()); }
    // For the serializer, which appends: the string ends where the text does while it writes.
    template <class F>
    void Appending(F&& write) {
        out_.resize(pos_);
        write();
        pos_ = out_.size();
    }

    template <class T>
    struct Members {
        RecordWriter& w;
        const T& self;
        bool first = true;
        void Key(const char* name) {
            if (!first) w.Put(',');
            first = false;
            w.KeyText(name);
        }
        template <class M, class C>
        Members& Field(const char* name, M C::*member) {
            Key(name);
            w.Value(static_cast<const C&>(self).*member);
            return *this;
        }
        template <class G, class S>
        Members& Property(const char* name, G getter, S) {
            Key(name);
            w.Value(getter(self));
            return *this;
        }
        template <class... A>
        Members& Method(A&&...) {
            return *this;
        }
    };

    void Float(double d) {
        if (!std::isfinite(d)) {
            Put("null", 4);
            return;
        }
        char* at = Room(64);
        pos_ += size_t(nlohmann::detail::to_chars(at, at + 64, d) - at);
    }
    // A float's text, remembered by its bits: records repeat their values from one write to the next,
    // and finding the shortest text is most of a record's cost.
    void Float(float v) {
        struct Entry {
            uint32_t bits;
            uint8_t length;  // 0: empty
            char text[27];
        };
        thread_local Entry cache[512] = {};
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        Entry& e = cache[(bits * 2654435761u) >> 23];
        if (e.length == 0 || e.bits != bits) {
            const size_t start = pos_;
            Float(std::isfinite(v) ? ShortestFloat(v) : double(v));
            const size_t n = pos_ - start;
            if (n <= sizeof e.text) {
                e.bits = bits;
                e.length = uint8_t(n);
                std::memcpy(e.text, out_.data() + start, n);
            }
            return;
        }
        Put(e.text, e.length);
    }
    void Member(const char* key, float v, bool first) {
        if (!first) Put(',');
        Put('"');
        Put(key, std::strlen(key));
        Put("\":", 2);
        Float(v);
    }
    // A member name with its quotes and colon. Names are the code's own literals: what one needs is
    // remembered by its address.
    void KeyText(const char* name) {
        struct Entry {
            const char* name;
            uint32_t length;
            bool plain;
        };
        thread_local Entry cache[128] = {};
        Entry& e = cache[(reinterpret_cast<uintptr_t>(name) >> 3) & 127];
        if (e.name != name) {
            const std::string_view n(name);
            e = {name, uint32_t(n.size()), Plain(n)};
        }
        if (e.plain) {
            char* at = Room(e.length + 3);
            at[0] = '"';
            std::memcpy(at + 1, name, e.length);
            at[e.length + 1] = '"';
            at[e.length + 2] = ':';
            pos_ += e.length + 3;
            return;
        }
        Put('"');
        Escaped(name);
        Put("\":", 2);
    }
    static bool Plain(std::string_view s) {
        for (const char c : s)
            if (c < 0x20 || c > 0x7E || c == '"' || c == '\\') return false;
        return true;
    }
    // Plain printable ASCII goes as it is; anything that needs escaping goes through the serializer.
    void Escaped(std::string_view s) {
        if (Plain(s)) {
            Put(s);
            return;
        }
        std::string piece;
        Serializer(nlohmann::detail::output_adapter<char>(piece), ' ', json::error_handler_t::replace)
            .dump(json(std::string(s)), false, false, 0);
        Put(piece.data() + 1, piece.size() - 2);
    }

    // A JSON scalar written as the serializer would; false for anything else.
    bool Scalar(const json& j) {
        switch (j.type()) {
            case json::value_t::number_integer:
                Value(j.get<int64_t>());
                return true;
            case json::value_t::number_unsigned:
                Value(j.get<uint64_t>());
                return true;
            case json::value_t::number_float:
                Float(j.get<double>());
                return true;
            case json::value_t::boolean:
                Value(j.get<bool>());
                return true;
            case json::value_t::null:
                Put("null", 4);
                return true;
            case json::value_t::string:
                Value(j.get_ref<const std::string&>());
                return true;
            default:
                return false;
        }
    }

    template <class T>
    void Value(const T& v) {
        if constexpr (std::is_same_v<T, bool>) {
            v ? Put("true", 4) : Put("false", 5);
        } else if constexpr (std::is_integral_v<T>) {
            char* at = Room(24);
            pos_ += size_t(std::to_chars(at, at + 24, v).ptr - at);
        } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
            Float(v);
        } else if constexpr (std::is_same_v<T, std::string>) {
            Put('"');
            Escaped(v);
            Put('"');
        } else if constexpr (std::is_same_v<T, Color>) {
            Put('{');
            Member("r", v.r, true);
            Member("g", v.g, false);
            Member("b", v.b, false);
            Member("a", v.a, false);
            Put('}');
        } else if constexpr (std::is_same_v<T, Vector3>) {
            Put('{');
            Member("x", v.x, true);
            Member("y", v.y, false);
            Member("z", v.z, false);
            Put('}');
        } else if constexpr (std::is_same_v<T, Vector2>) {
            Put('{');
            Member("x", v.x, true);
            Member("y", v.y, false);
            Put('}');
        } else if constexpr (IsVector<T>::value) {
            if (memoTag_ && memoTag_ == TagOf<typename T::value_type>()) {
                Memoised(v, *static_cast<ListMemo<typename T::value_type>*>(memo_));
                return;
            }
            Put('[');
            bool first = true;
            for (const auto& e : v) {
                if (!first) Put(',');
                first = false;
                Value(e);
            }
            Put(']');
        } else if constexpr (std::is_class_v<T> && requires { &T::template Reflect<Members<T>>; }) {
            Put('{');
            Members<T> m{*this, v};
            T::Reflect(m);
            Put('}');
        } else {
            // Enumerations and whatever else has a codec: its JSON value, serialized in place.
            const json j = FieldCodec<T>::Write(v, ctx_);
            if (Scalar(j)) return;
            Appending([&] {
                if (!serializer_)
                    serializer_ = std::make_unique<Serializer>(nlohmann::detail::output_adapter<char>(out_), ' ',
                                                               json::error_handler_t::replace);
                serializer_->dump(j, false, false, 0);
            });
        }
    }

    template <class T>
    struct IsVector : std::false_type {};
    template <class E, class A>
    struct IsVector<std::vector<E, A>> : std::true_type {};

    std::string& out_;
    size_t pos_;
    void* memo_ = nullptr;  // a ListMemo of the element type memoTag_ names
    const void* memoTag_ = nullptr;
    CodecContext ctx_;
    std::unique_ptr<Serializer> serializer_;
};

}  // namespace eng
