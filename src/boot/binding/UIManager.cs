// Script-side entry points of the window manager.
public static class UIManager
{
    // The reveal a window's logic calls once it is ready (the native UIManager.FadeOut).
    public static void FadeOut()
    {
        Farsail.Script.NativeCall.Invoke("UIManager", "FadeOut");
    }
}
