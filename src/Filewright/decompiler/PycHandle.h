#ifndef PYCHANDLE_H
#define PYCHANDLE_H

#include <type_traits>
#include <utility>
#include <vector>

// A counted reference to a loaded object or a syntax-tree node. The object
// carries its own plain counter (`refCount`), so a handle is one pointer wide
// and can be made from a raw pointer at any time; the object is deleted when
// the last handle to it goes away.
template <class T> class PycHandle {
public:
    PycHandle() = default;
    PycHandle(T* object)
        : m_object(object)
    {
        retain();
    }
    PycHandle(const PycHandle& other)
        : m_object(other.m_object)
    {
        retain();
    }
    PycHandle(PycHandle&& other) noexcept
        : m_object(other.m_object)
    {
        other.m_object = nullptr;
    }

    // Implicit conversion from a handle of a derived class.
    template <class U, class = std::enable_if_t<std::is_convertible<U*, T*>::value>>
    PycHandle(const PycHandle<U>& other)
        : m_object(other.get())
    {
        retain();
    }

    ~PycHandle() { release(); }

    PycHandle& operator=(const PycHandle& other)
    {
        // Add to the new object first, so assigning a handle to itself (or to
        // a handle held by the old object) never frees what is being kept.
        T* old = m_object;
        m_object = other.m_object;
        retain();
        releaseObject(old);
        return *this;
    }

    PycHandle& operator=(PycHandle&& other) noexcept
    {
        if (this != &other) {
            T* old = m_object;
            m_object = other.m_object;
            other.m_object = nullptr;
            releaseObject(old);
        }
        return *this;
    }

    // A handle of another class of the same family. Unlike a plain cast it
    // checks the class, so a malformed file that puts, say, an integer where
    // a string belongs yields an empty handle instead of a wrong object.
    template <class U> PycHandle<U> cast() const
    {
        return PycHandle<U>(dynamic_cast<U*>(m_object));
    }

    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    bool isNull() const { return m_object == nullptr; }
    explicit operator bool() const { return m_object != nullptr; }

    template <class U> bool operator==(const PycHandle<U>& other) const
    {
        return static_cast<const void*>(m_object) == static_cast<const void*>(other.get());
    }
    template <class U> bool operator!=(const PycHandle<U>& other) const
    {
        return !(*this == other);
    }

private:
    void retain()
    {
        if (m_object)
            ++m_object->refCount;
    }
    void release()
    {
        releaseObject(m_object);
        m_object = nullptr;
    }
    static void releaseObject(T* object)
    {
        if (object && --object->refCount == 0)
            destroy(object);
    }

    // Kept out of line: releasing is inlined everywhere, deleting is rare.
    [[gnu::noinline]] static void destroy(T* object)
    {
        // Deleting an object releases the handles it holds, which may delete
        // more: a chain of nodes as long as a hostile file makes it would be
        // deleted by a recursion as deep. Past a small depth what comes free
        // waits in a list that the outermost deletion works through.
        DeletionQueue& queue = deletionQueue();
        if (queue.depth >= maxDeletionDepth) {
            queue.pending.push_back(object);
            return;
        }
        ++queue.depth;
        delete object;
        if (queue.depth == 1) {
            while (!queue.pending.empty()) {
                T* next = queue.pending.back();
                queue.pending.pop_back();
                delete next;
            }
        }
        --queue.depth;
    }

    // One per handle class; like all of the decompiler's state it serves one
    // thread. It is never destroyed, so that handles released at exit find it.
    static constexpr int maxDeletionDepth = 64;
    struct DeletionQueue {
        int depth = 0;
        std::vector<T*> pending;
    };
    static DeletionQueue& deletionQueue()
    {
        static DeletionQueue* queue = new DeletionQueue;
        return *queue;
    }

    T* m_object = nullptr;
};

#endif
