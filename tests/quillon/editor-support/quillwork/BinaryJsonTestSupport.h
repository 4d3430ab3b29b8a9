/*
 * Builds the document in memory in two steps. `write` walks the JSON through a queue, growing
 * separate tables of nodes, descriptors, attributes and strings; `finish` joins them in a fixed
 * order and fills the header from the sizes it measures. Links are numbers relative to the table
 * they point into, so each table can grow before its place in the body is known. The tables are
 * cleared for each document, so one writer can make several. Integers are copied in the host's
 * byte order.
 */
#pragma once
// Writes binary JSON-like documents from JSON, for tests, fixtures and benchmarks: an 88-byte
// header, then the body (zlib or stored) of object descriptors, attribute descriptors, 16-byte
// nodes laid out breadth first (children after their parent) and a string pool. Member order is
// kept (ordered_json), as the binary readers read some members by position. Flags are written
// "1"/"0", numbers as their JSON text.
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace quillwork::testing {

struct BinaryJsonWriter {
    using Json = nlohmann::ordered_json;

    // Body offsets of the last document written, for tests that damage it.
    uint32_t attributeAreaOffset = 0, nodeAreaOffset = 0, stringPoolOffset = 0, bodySize = 0;

    std::vector<unsigned char> write(const Json& root, bool compress = true) {
        if (!root.is_object()) throw std::invalid_argument("the root must be an object");
        reset();
        // Pooled first so that the empty string sits at offset 0, the value that untouched name,
        // value and children fields already hold.
        pool("");
        const int rootIndex = newNode();
        _pending.push_back({rootIndex, &root});
        setObjectNode(rootIndex, root);
        // Expanding an entry may queue more, so the size is read again on each turn; taking
        // entries in queue order is what puts the nodes level by level.
        for (size_t i = 0; i < _pending.size(); ++i) expand(_pending[i]);
        return finish(compress);
    }

private:
    // `obj` indexes `_objects` and `attr` counts entries within that object's attribute run, with
    // -1 for none. `value` is a pool offset; `children` is a byte offset into the node area,
    // except in plain array elements.
    struct Node {
        int16_t obj = -1, attr = -1;
        uint8_t count = 0;
        uint32_t value = 0, children = 0;
    };
    struct Pending {
        int index;
        const Json* content;  // the object whose members, or the array whose elements, follow
    };
    struct Descriptor {
        uint32_t name = 0, attributes = 0;
    };

    std::vector<Node> _nodes;
    std::vector<Descriptor> _objects;
    std::vector<unsigned char> _attributes;
    std::string _pool;
    std::map<std::string, uint32_t> _poolIndex;
    std::vector<Pending> _pending;

    void reset() {
        _nodes.clear();
        _objects.clear();
        _attributes.clear();
        _pool.clear();
        _poolIndex.clear();
        _pending.clear();
        _memberObjects.clear();
    }

    // Equal strings share one entry. After the empty string, "ab" gets offset 1 and takes three
    // bytes with its terminator, so the next new string gets 4.
    uint32_t pool(const std::string& s) {
        auto it = _poolIndex.find(s);
        if (it != _poolIndex.end()) return it->second;
        const auto at = static_cast<uint32_t>(_pool.size());
        _pool.append(s);
        _pool.push_back('\0');
        _poolIndex.emplace(s, at);
        return at;
    }

    int newNode() {
        _nodes.emplace_back();
        return static_cast<int>(_nodes.size() - 1);
    }

    static char typeChar(const Json& v) {
        if (v.is_null()) return 'N';
        if (v.is_boolean()) return v.get<bool>() ? 'P' : 'O';
        if (v.is_object()) return 'Q';
        if (v.is_array()) return 'R';
        if (v.is_string()) return 'S';
        return 'T';
    }

    static std::string text(const Json& v) {
        if (v.is_null() || v.is_object() || v.is_array()) return "";
        if (v.is_boolean()) return v.get<bool>() ? "1" : "0";
        if (v.is_string()) return v.get<std::string>();
        return v.dump();
    }

    // A descriptor for one object: its keys become an attribute run.
    int16_t describe(const Json& object) {
        Descriptor d;
        d.name = pool("");
        // Read before the loop appends, so it marks where this run begins: 24 after an earlier
        // object with three keys. The run's length is not stored here but as the count in the
        // object's node.
        d.attributes = static_cast<uint32_t>(_attributes.size());
        for (auto it = object.begin(); it != object.end(); ++it) {
            unsigned char entry[8] = {};
            entry[0] = static_cast<unsigned char>(typeChar(it.value()));
            const uint32_t name = pool(it.key());
            std::memcpy(entry + 4, &name, 4);
            _attributes.insert(_attributes.end(), entry, entry + 8);
        }
        _objects.push_back(d);
        return static_cast<int16_t>(_objects.size() - 1);
    }

    void setObjectNode(int index, const Json& object) {
        _nodes[index].obj = describe(object);
        _nodes[index].value = pool("");
    }

    // `p` refers to an element of `_pending`, so it must not be read after the first push_back
    // below, which may move that storage; `content` refers to the JSON itself and stays valid.
    void expand(const Pending& p) {
        const Json& content = *p.content;
        if (content.size() > 255) throw std::invalid_argument("more than 255 children");
        // Children are appended in one unbroken block, so the current node count is the first
        // child's index. For a root with two members that is 1, a link of 16; the next container's
        // children start at node 3, offset 48.
        const int first = static_cast<int>(_nodes.size());
        _nodes[p.index].count = static_cast<uint8_t>(content.size());
        _nodes[p.index].children = static_cast<uint32_t>(first * 16);
        if (content.is_object()) {
            // Members share the descriptor made for this object.
            const int16_t d = content.empty() ? int16_t(-1) : objectDescriptorOf(p.index);
            // `describe` walked the same members in the same order, so position `i` names the
            // matching attribute entry.
            int i = 0;
            for (auto it = content.begin(); it != content.end(); ++it, ++i) {
                const int n = newNode();
                _nodes[n].obj = d;
                _nodes[n].attr = static_cast<int16_t>(i);
                _nodes[n].value = pool(text(it.value()));
                if (it.value().is_object() || it.value().is_array()) {
                    _pending.push_back({n, &it.value()});
                    // The node's `obj` already names the parent's descriptor, so the nested
                    // object's own one is kept aside until its members are expanded.
                    if (it.value().is_object()) _memberObjects[n] = describe(it.value());
                }
            }
        } else {
            for (const auto& element : content) {
                const int n = newNode();
                if (element.is_object()) {
                    setObjectNode(n, element);
                    _pending.push_back({n, &element});
                } else if (element.is_array()) {
                    _nodes[n].value = pool("");
                    _pending.push_back({n, &element});
                } else {
                    // An element has no key and so no attribute entry to hold its type; the count
                    // byte carries it as a distance from 'N': 1 for false, 5 for a string, 6 for a
                    // number.
                    _nodes[n].attr = 0;
                    _nodes[n].count = static_cast<uint8_t>(typeChar(element) - 'N');
                    _nodes[n].value = pool(text(element));
                    _nodes[n].children = pool("");
                }
            }
        }
    }

    // The descriptor of the members of node `index`: its own for an object node, the one made
    // for the nested object of a keyed object value.
    std::map<int, int16_t> _memberObjects;
    int16_t objectDescriptorOf(int index) {
        auto it = _memberObjects.find(index);
        return it != _memberObjects.end() ? it->second : _nodes[index].obj;
    }

    std::vector<unsigned char> finish(bool compress) {
        std::vector<unsigned char> body;
        auto put32 = [&](uint32_t v) {
            unsigned char b[4];
            std::memcpy(b, &v, 4);
            body.insert(body.end(), b, b + 4);
        };
        for (const auto& d : _objects) {
            put32(0);
            put32(d.name);
            put32(d.attributes);
        }
        attributeAreaOffset = static_cast<uint32_t>(body.size());
        body.insert(body.end(), _attributes.begin(), _attributes.end());
        nodeAreaOffset = static_cast<uint32_t>(body.size());
        for (const auto& n : _nodes) {
            unsigned char b[16] = {};
            std::memcpy(b, &n.obj, 2);
            std::memcpy(b + 2, &n.attr, 2);
            b[4] = n.count;
            std::memcpy(b + 8, &n.value, 4);
            std::memcpy(b + 12, &n.children, 4);
            body.insert(body.end(), b, b + 16);
        }
        stringPoolOffset = static_cast<uint32_t>(body.size());
        body.insert(body.end(), _pool.begin(), _pool.end());
        bodySize = static_cast<uint32_t>(body.size());

        std::vector<unsigned char> stream;
        if (compress) {
            // `len` goes in as the buffer's capacity and comes back as the size used, hence the
            // second resize. The `::` is needed because the parameter hides zlib's function.
            uLongf len = compressBound(body.size());
            stream.resize(len);
            if (::compress(stream.data(), &len, body.data(), body.size()) != Z_OK) {
                throw std::runtime_error("compress failed");
            }
            stream.resize(len);
        } else {
            stream = body;
        }
        std::vector<unsigned char> out(88, 0);
        auto header32 = [&](size_t at, uint32_t v) { std::memcpy(out.data() + at, &v, 4); };
        // Size and offsets describe the uncompressed body. With two descriptors of 12 bytes the
        // attribute area is at 24, which is byte 112 of a stored document. A zero at 68 goes with
        // a stored body.
        header32(64, bodySize);
        header32(68, compress ? static_cast<uint32_t>(stream.size()) : 0u);
        header32(76, attributeAreaOffset);
        header32(80, nodeAreaOffset);
        header32(84, stringPoolOffset);
        out.insert(out.end(), stream.begin(), stream.end());
        return out;
    }
};

}  // namespace quillwork::testing
