// A small script assembly for the tests: windows, the MainCallFix entry points, routines
// and delegates handed to native code. Every effect is recorded in Probe.
using System;
using System.Collections;
using System.Collections.Generic;

public static class Probe
{
    static List<string> events = new List<string>();

    public static void Add(string e) { events.Add(e); }

    public static string Take()
    {
        string s = string.Join(";", events.ToArray());
        events.Clear();
        return s;
    }

    public static int Twice(int x) { return x * 2; }
    public static string Greet(string name, bool loud) { return loud ? "HELLO " + name : "hello " + name; }
    public static void Fail() { throw new InvalidOperationException("probe failure"); }
    public static void Collect() { GC.Collect(); GC.WaitForPendingFinalizers(); }

    public static Comparison<int> MakeComparison()
    {
        return (a, b) => { Add("cmp:" + a + "," + b); return -7; };
    }
    public static Predicate<string> MakePredicate() { return s => s == "yes"; }
    public static Func<int, int, int> MakeFunc() { return (a, b) => a * 10 + b; }
    public static Action<string> MakeAction() { return s => Add("action:" + s); }
    public static Comparison<KeyValuePair<int, UILogin>> MakePairComparison() { return (a, b) => a.Key - b.Key; }
    public static Func<List<string>, Dictionary<string, string>, Action<int>> MakeNested() { return (l, d) => null; }
    public static Comparison<int> MakeQuietComparison() { return (a, b) => a - b; }
    public static Func<long, long> MakeUnregistered() { return x => x; }
    // Hands a comparison to native code, which calls it and returns its result.
    public static int CompareInNative(int a, int b)
    {
        Comparison<int> cmp = (x, y) => { Add("cmp:" + x + "," + y); return -7; };
        return (int)Farsail.Script.NativeCall.Invoke("Host", "Compare", cmp, a, b);
    }
    public static string CallMissingNative()
    {
        try { Farsail.Script.NativeCall.Invoke("Host", "Missing"); return "no error"; }
        catch (InvalidOperationException e) { return e.Message; }
    }
    public static Comparison<int> MakeThrowing()
    {
        return (a, b) => { throw new InvalidOperationException("comparison failed"); };
    }
}

public static class MainCallFix
{
    public static void ReLoginSetData() { Probe.Add("ReLoginSetData"); }
    public static void Exit() { Probe.Add("Exit"); }
    // Scripts call script functions by name through the host too.
    public static void ExitThroughHost()
    {
        Launch.CallHotFixFun("Exit", "MainCallFix");
    }
}

public class UILogin : BaseBehaviour
{
    int frames;
    public override void BaseInit() { Probe.Add("UILogin.BaseInit:" + param); }
    public override void Update() { frames++; Probe.Add("UILogin.Update:" + frames); }
    // Never reached from native code: closing runs the base's empty Destory.
    public override void Destory() { Probe.Add("UILogin.Destory"); }
}

// Declares no Update: nothing runs per frame.
public class UIShop : BaseBehaviour
{
    public override void BaseInit() { Probe.Add("UIShop.BaseInit"); }
}

public class UIBroken : BaseBehaviour
{
    public override void BaseInit() { throw new InvalidOperationException("broken window"); }
    public override void Update() { Probe.Add("UIBroken.Update"); }
}

// Its update fails on the first frame only.
public class UIFlaky : BaseBehaviour
{
    int frames;
    public override void Update()
    {
        if (frames++ == 0) throw new InvalidOperationException("flaky update");
        Probe.Add("UIFlaky.Update");
    }
}

// A window class deriving from another script window class.
public class UILoginChild : UILogin
{
    public override void BaseInit() { Probe.Add("UILoginChild.BaseInit"); }
}

// Updates without recording anything (for the benchmark).
public class UIIdle : BaseBehaviour
{
    int frames;
    public override void Update() { frames++; }
}

public class SkillEditorWindow : BaseBehaviour { }
public class UIDataEditor : BaseBehaviour { }

public class Countdown : IEnumerator, IDisposable
{
    int left = 2;
    public object Current { get { return left; } }
    public bool MoveNext() { left--; return left >= 0; }
    public void Reset() { left = 2; }
    public void Dispose() { Probe.Add("Countdown.Dispose"); }
    public override string ToString() { return "countdown " + left; }
}

// No text conversion of its own.
public class Silent : IEnumerator
{
    public object Current { get { return null; } }
    public bool MoveNext() { return false; }
    public void Reset() { }
}

public struct PlainValue { public int x; }
public interface IThing { }
public enum Colour { Red, Blue }
