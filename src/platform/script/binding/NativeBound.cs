// Binding side of the script runtime: the native half of a script object deriving from a
// native class. The host sets __native when it binds the object; members of the native base
// are read through Native.GetMember.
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

    internal static class Native
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern object GetMember(IntPtr half, string name);
    }
}
