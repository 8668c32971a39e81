// Script-side entry points of the script host.
public static class Launch
{
    // Calls the static script function `fun` of `className` through the host, as native code does.
    public static void CallHotFixFun(string fun, string className, params object[] parameters)
    {
        object[] args = new object[parameters.Length + 2];
        args[0] = fun;
        args[1] = className;
        parameters.CopyTo(args, 2);
        Farsail.Script.NativeCall.Invoke("Launch", "CallHotFixFun", args);
    }
}
