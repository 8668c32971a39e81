// Binding side of the script runtime: the native half of a script object deriving from a
// native class, and calls into native entry points. The host sets __native when it binds the
// object; members of the native base are read through Native.GetMember.
using System;
using System.Runtime.CompilerServices;

namespace Farsail.Script
{
    public class NativeBound
    {
        internal IntPtr __native;

        protected internal object NativeMember(string name)
        {
            return Native.GetMember(__native, name);
        }
    }

    // Calls into native entry points offered to this script domain, by type and method name.
    // A refused call raises InvalidOperationException.
    public static class NativeCall
    {
        public static object Invoke(string type, string method, params object[] args)
        {
            return Native.Call(type, method, args);
        }
    }

    internal static class Native
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern object GetMember(IntPtr half, string name);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern object Call(string type, string method, object[] args);
    }
}
